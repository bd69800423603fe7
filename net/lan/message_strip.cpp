/*
 * Keeps four display lines in fixed slots: a new line takes the first empty slot or, when all are
 * used, the last slot after every line moves up one and the oldest is lost. Each line keeps a copy
 * shortened with the measure callback, the full text and a colour picked by its sender.
 */
#include "message_strip.h"

namespace kavra::lan {

StripColour SenderColour(int sender, StripColour previous) {
    switch (sender) {
        case 1:
            return {128, 0, 0};  // maroon
        case 2:
            return {0, 0, 128};  // navy
        case 3:
            return {0, 128, 0};  // green
        case 4:
            return {128, 128, 0};  // olive
        default:
            return previous;
    }
}

std::string MessageStrip::Shortened(std::string_view utf8Text) const {
    std::string text(utf8Text);
    if (!measure) return text;
    int cut = 0;
    // Stops after kMaxCharactersCut characters even if the text is still wider than kMaxWidth.
    while (cut < kMaxCharactersCut && !text.empty() && measure(text) > kMaxWidth) {
        // One whole character off the end (UTF-8 continuation bytes go with it).
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.erase(end);
        ++cut;
    }
    if (cut > 0) text += "...";
    return text;
}

void MessageStrip::Add(int sender, std::string_view utf8Text) {
    std::size_t slot = 0;
    while (slot < lines_.size() && !lines_[slot].text.empty()) ++slot;
    if (slot == lines_.size()) {
        for (std::size_t i = 1; i < lines_.size(); ++i) lines_[i - 1] = lines_[i];
        slot = lines_.size() - 1;
    }
    lines_[slot].text = Shortened(utf8Text);
    lines_[slot].whole = std::string(utf8Text);
    // Senders other than 1..4 keep the slot's colour; after a shift, that is the colour of the
    // line that was last.
    lines_[slot].colour = SenderColour(sender, lines_[slot].colour);
}

}  // namespace kavra::lan
