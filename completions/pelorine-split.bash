# bash completion for pelorine-split                         -*- shell-script -*-

_pelorine_split() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD - 1]}
  case $previous in
    -m | --mode)
      mapfile -t COMPREPLY < <(compgen -W 'own fit cells' -- "$current")
      return ;;
    -f | --format)
      mapfile -t COMPREPLY < <(compgen -W 'png jpeg webp bmp window' -- "$current")
      return ;;
    -o | --output)
      mapfile -t COMPREPLY < <(compgen -d -- "$current")
      return ;;
    --grid | --cell-size | --tile-size | --gap | --frame | --quality | \
      --name | --frame-colour | --background-colour | -j | --jobs | --memory)
      return ;;
  esac
  if [[ $current == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--mode --grid --cell-size --square
      --tile-size --gap --frame --orient --no-orient --strip --output
      --subfolders --name --dry-run --format --quality --lossless
      --frame-colour --background-colour --jobs --memory --quiet --help
      --version' \
      -- "$current")
    return
  fi
  mapfile -t COMPREPLY < <(compgen -f -- "$current")
}
complete -o filenames -F _pelorine_split pelorine-split
