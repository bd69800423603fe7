#include "ui/render/club_list.h"

#include <cstdlib>

#include "records/club.h"

namespace kavra {

namespace {

// Columns `first`..`last` (1-based) of a line already padded to its full length.
std::string Field(const std::string& line, int first, int last) {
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

}  // namespace

std::string TwoDecimalText(double value, int width) {
  return FormatTwoDecimals(value, static_cast<std::size_t>(width));
}

bool MemberButtonActive(const std::string& memberLine) {
  return memberLine.size() >= 33 && memberLine[32] != '#';
}

std::string ClubRowText(const std::string& memberLine, int clubViewMode) {
  const std::string line = PadLine(memberLine, kMemberLineLength);
  const std::string name = Field(line, 1, 20);
  const std::string deals = Field(line, 31, 37);
  if (clubViewMode == 2) {
    std::string rating = "######";
    if (line[29] != '#') rating = TwoDecimalText(ParseRating(Field(line, 21, 30)), 6);
    return name + "  " + deals + "  " + rating;
  }
  std::string cycle = "###";
  if (deals != "#######") {
    const std::string digits = Trimmed(deals);
    char* end = nullptr;
    const long count = std::strtol(digits.c_str(), &end, 10);
    if (!digits.empty() && end && *end == '\0') cycle = RightAligned(std::to_string(count % 50), 3);
  }
  return name + "    " + cycle + "    " + Field(line, 39, 44);
}

std::string TopTenRowText(const std::string& topTenLine) {
  const std::string line = PadLine(topTenLine, kTopTenLineLength);
  return Field(line, 1, 20) + "  " + Field(line, 21, 26);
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
