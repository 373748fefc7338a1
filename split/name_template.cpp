/*
 * Turns a file-name template into a list of parts: literal text and the fields {stem}, {n}, {row},
 * {col} and {ext}, with optional zero padding on the number fields. Parse reads the text from left
 * to right, alternating literals and braced fields. It then renders a sample name once and refuses
 * the template when that name could leave the output folder. Render joins the parts in order,
 * filling the fields from a FileNameFields.
 */
#include "name_template.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "output_plan.h"

namespace pelorine {
namespace {

// Limits a padding to at most nine digits, so ":010" is refused.
constexpr int kWidestPadding = 9;

}  // namespace

NameTemplate::NameTemplate()
    : NameTemplate({{Part::Kind::kNumber, "", 0},
                    {Part::Kind::kText, ".", 0},
                    {Part::Kind::kExtension, "", 0}}) {}

NameTemplate::NameTemplate(std::vector<Part> parts)
    : parts_(std::move(parts)) {}

Result<NameTemplate, std::string> NameTemplate::Parse(std::string_view text) {
  static constexpr std::pair<std::string_view, Part::Kind> kFields[] = {
      {"stem", Part::Kind::kStem},     {"n", Part::Kind::kNumber},
      {"row", Part::Kind::kRow},       {"col", Part::Kind::kColumn},
      {"ext", Part::Kind::kExtension},
  };
  std::vector<Part> parts;
  while (!text.empty()) {
    const size_t open = text.find('{');
    // When the text starts with a field, there is no literal before it. When no "{" is left, the
    // rest of the text is the last literal and the loop ends.
    if (open != 0) {
      const std::string_view literal = text.substr(0, open);
      // There is no way to escape a brace, so a lone "}" in the literal text is always refused.
      if (literal.find('}') != std::string_view::npos) {
        return std::string("a } without its {");
      }
      parts.push_back({Part::Kind::kText, std::string(literal), 0});
      if (open == std::string_view::npos) break;
      text.remove_prefix(open);
    }
    const size_t close = text.find('}');
    if (close == std::string_view::npos)
      return std::string("a { without its }");
    // The text between the braces: "{n:03}" gives "n:03". A second "{" inside the braces becomes
    // part of the name and fails the lookup.
    const std::string_view field = text.substr(1, close - 1);
    text.remove_prefix(close + 1);
    const size_t colon = field.find(':');
    // With no colon, the whole field is the name.
    const std::string_view name = field.substr(0, colon);
    const auto known =
        std::find_if(std::begin(kFields), std::end(kFields),
                     [&](const auto& entry) { return entry.first == name; });
    if (known == std::end(kFields)) {
      return "unknown field {" + std::string(field) + "}";
    }
    Part part{known->second, "", 0};
    if (colon != std::string_view::npos) {
      const std::string_view padding = field.substr(colon + 1);
      const bool numeric = part.kind == Part::Kind::kNumber ||
                           part.kind == Part::Kind::kRow ||
                           part.kind == Part::Kind::kColumn;
      const auto [end, error] = std::from_chars(
          padding.data(), padding.data() + padding.size(), part.width);
      // A padding must be a "0" followed by digits and nothing else, and is allowed only on number
      // fields. ":03" gives a width of 3, while ":3", ":0x" and "{stem:03}" are all refused.
      if (!numeric || padding.size() < 2 || padding[0] != '0' ||
          error != std::errc() || end != padding.data() + padding.size() ||
          part.width > kWidestPadding) {
        return "{" + std::string(field) +
               "}: only {n}, {row} and {col} take a padding, such as :03";
      }
    }
    parts.push_back(std::move(part));
  }
  NameTemplate parsed(std::move(parts));
  // An empty template renders as an empty name, and "../{n}" renders with a ".." part, so
  // StaysInside refuses both.
  if (!StaysInside(parsed.Render({"stem", 1, 1, 1, "png"}))) {
    return std::string("the names would not stay inside the output folder");
  }
  return parsed;
}

std::string NameTemplate::Render(const FileNameFields& fields) const {
  std::string name;
  // Pads with zeros only up to the width and never cuts a longer number: 7 at width 3 gives "007",
  // and 1234 stays "1234".
  auto padded = [&name](int value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
      name.append(static_cast<size_t>(width) - digits.size(), '0');
    }
    name += digits;
  };
  for (const Part& part : parts_) {
    switch (part.kind) {
      case Part::Kind::kText:
        name += part.text;
        break;
      case Part::Kind::kStem:
        name += fields.stem;
        break;
      case Part::Kind::kNumber:
        padded(fields.number, part.width);
        break;
      case Part::Kind::kRow:
        padded(fields.row, part.width);
        break;
      case Part::Kind::kColumn:
        padded(fields.column, part.width);
        break;
      case Part::Kind::kExtension:
        name += fields.extension;
        break;
    }
  }
  return name;
}

}  // namespace pelorine
