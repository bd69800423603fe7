#include "ui/render/club_list.h"

#include <cmath>
#include <cstdlib>

namespace kavra {

namespace {

constexpr std::size_t kMemberLineLength = 59;
constexpr std::size_t kTopTenLineLength = 26;
constexpr std::size_t kNameLength = 20;

std::string Columns(const std::string& line, int first, int last) {
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

std::string PadLine(std::string line, std::size_t length) {
  if (line.size() < length) line.append(length - line.size(), '#');
  return line;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The rating field (columns 21..30): the first character that is not a space, "-" or digit is the
// decimal mark.
bool ReadRating(const std::string& field, double& value) {
  std::string text = Trimmed(field);
  if (text.empty()) return false;
  for (char& c : text) {
    if (c != '-' && (c < '0' || c > '9')) {
      c = '.';
      break;
    }
  }
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str();
}

}  // namespace

std::string TwoDecimalText(double value, int width) {
  const long long hundredths = std::llround(std::nearbyint(value * 100.0));
  const bool negative = hundredths < 0;
  std::string digits = std::to_string(std::llabs(hundredths));
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - 2) + "," + digits.substr(digits.size() - 2);
  if (negative) text.insert(0, "-");
  return RightAligned(text, static_cast<std::size_t>(width));
}

bool MemberButtonActive(const std::string& memberLine) {
  return memberLine.size() >= 33 && memberLine[32] != '#';
}

std::string ClubRowText(const std::string& memberLine, int clubViewMode) {
  const std::string line = PadLine(memberLine, kMemberLineLength);
  const std::string name = Columns(line, 1, 20);
  const std::string deals = Columns(line, 31, 37);
  if (clubViewMode == 2) {
    std::string rating = "######";
    double value = 0;
    if (line[29] != '#' && ReadRating(Columns(line, 21, 30), value)) rating = TwoDecimalText(value, 6);
    return name + "  " + deals + "  " + rating;
  }
  std::string cycle = "###";
  if (deals != "#######") {
    const std::string digits = Trimmed(deals);
    char* end = nullptr;
    const long count = std::strtol(digits.c_str(), &end, 10);
    if (!digits.empty() && end && *end == '\0') cycle = RightAligned(std::to_string(count % 50), 3);
  }
  return name + "    " + cycle + "    " + Columns(line, 39, 44);
}

std::string TopTenRowText(const std::string& topTenLine) {
  const std::string line = PadLine(topTenLine, kTopTenLineLength);
  return Columns(line, 1, 20) + "  " + Columns(line, 21, 26);
}

std::string ShortenClubRow(const std::string& rowText,
                           const std::function<int(const std::string&)>& width, int limit) {
  if (rowText.size() < kNameLength || width(rowText) < limit) return rowText;
  std::string name = rowText.substr(0, kNameLength);
  const std::string rest = rowText.substr(kNameLength);
  std::string removed;
  std::string candidate = rowText;
  while (name.size() > 4 && width(candidate) >= limit) {
    removed.insert(removed.begin(), name.back());
    name.pop_back();
    candidate = name + rest;
  }
  const bool cutSomething = removed.find_first_not_of(" #") != std::string::npos;
  if (cutSomething && name.size() >= 3) {
    name.replace(name.size() - 3, 3, "...");
    candidate = name + rest;
  }
  return candidate;
}

}  // namespace kavra
