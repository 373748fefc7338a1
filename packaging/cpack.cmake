# cpack -G DEB makes pelorine_<version>_<arch>.deb from the install rules.
set(CPACK_PACKAGE_NAME pelorine)
set(CPACK_PACKAGE_VENDOR "The Pelorine developers")
set(CPACK_PACKAGE_CONTACT
    "The Pelorine developers <pelorine@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture splitter: cut a picture into eight tiles")
set(CPACK_PACKAGE_DESCRIPTION
    "Pelorine loads a picture (JPEG, PNG, WebP, TIFF, JPEG XL, HEIF/HEIC/AVIF,
Windows bitmap, GIF, icon, cursor or PCX) into a 410 x 202 preview, shown
at its own size or shrunk to fit, cuts what the preview shows into eight
100 x 100 tiles and saves them into a chosen folder as 1.jpg to 8.jpg
(uncompressed bitmaps).
The command pelorine-split cuts many pictures the same way without a window.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window asks for this font by name, and its labels are sized for it;
# dpkg-shlibdeps cannot see that.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
include(CPack)
