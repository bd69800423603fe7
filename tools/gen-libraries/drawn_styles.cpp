// The drawn face sets, one style each: what a player expects of the set's name, in its suits,
// colours, frame, corner letters and court figures.
#include <map>

#include "../gen-pictures/art.h"
#include "drawn_cards.h"

namespace kavra::libraries::drawn {
namespace {

using H = Headwear;
using C = Collar;

// One figure's choice of hat, held item and collar. CourtTable holds one for each suit and court.
struct Attire {
    Headwear hat;
    Held held;
    Collar collar;
};

// The courts of a set: what each of the twelve figures wears and holds, and the colours by suit.
struct CourtTable {
    // FromTable reads court 0 as the jack, court 1 as the queen (or second man) and court 2 as the
    // king.
    std::array<std::array<Attire, 3>, 4> attire;   // [suit][jack, queen, king]
    // Per suit: [0] robe, [1] robe2, [2] trim. robe2 also gives the hat colour of any hat that is
    // neither metal nor a helmet.
    std::array<std::array<QColor, 3>, 4> colours;  // [suit] robe, second colour, trim
    // Hair colour per suit. FromTable blends it towards grey for kings.
    std::array<QColor, 4> hair{QColor(110, 70, 40), QColor(196, 150, 70), QColor(60, 40, 30), QColor(150, 90, 50)};
    bool queenIsWoman = true;  // German and Latin decks have a second man (Ober, cavalier) instead
    bool horseQueen = false;   // the Latin cavalier rides
    QColor skin{240, 204, 168};
    QColor outline{34, 28, 28};
    // Copied into FigureLook.line, the outline width at a panel height of 100 units. Doods uses
    // 1.8 and Spanish set 43 uses 1.5.
    double line = 1.0;
    bool cartoon = false;
    // cartoon is copied to every figure, but FromTable gives the halo only to queens and kings.
    bool halo = false;
    // Turns every figure into a parrot, and FromTable gives the slate beak to suit 3 only.
    bool parrots = false;
};

// Shared palette. kGold and kSteel are also the hat colours FromTable gives to metal hats and
// helmets.
constexpr QColor kGold(232, 184, 48), kSteel(172, 180, 192);
constexpr QColor kRed(196, 32, 40), kBlue(36, 70, 160), kGreen(36, 120, 70), kBlack(28, 28, 34);
constexpr QColor kWhite(248, 246, 240), kPurple(110, 50, 130), kOrange(230, 130, 30), kTeal(30, 130, 140);
constexpr QColor kPink(236, 80, 140), kKhaki(130, 124, 76);

// Hats that FromTable paints in kGold, whatever the suit colours are.
bool IsMetal(Headwear hat) {
    switch (hat) {
        case H::Crown:
        case H::TallCrown:
        case H::RadiantCrown:
        case H::Tiara:
        case H::Coronet:
        case H::HeartCrown:
            return true;
        default:
            return false;
    }
}

// Builds one figure's look from the table. suit must be 0 to 3 and court 0 to 2, since
// std::array's operator[] checks no bounds. It runs through style.figure each time a court card is
// drawn.
FigureLook FromTable(const CourtTable& table, int suit, int court) {
    const auto s = static_cast<std::size_t>(suit), c = static_cast<std::size_t>(court);
    const Attire& attire = table.attire[s][c];
    FigureLook look;
    look.hat = attire.hat;
    look.held = attire.held;
    look.collar = attire.collar;
    look.robe = table.colours[s][0];
    look.robe2 = table.colours[s][1];
    look.trim = table.colours[s][2];
    const bool helmet = attire.hat == H::Helmet || attire.hat == H::WingedHelm || attire.hat == H::HornedHelm;
    // Hat colour is gold for metal hats, steel for the three helmets, and otherwise robe2 passed
    // through art::Darker with 0.15. Example: the Skat 31 jack wears a Beret with suit 0 robe2
    // kRed, so its hat is kRed darkened.
    look.hatColour = IsMetal(attire.hat) ? kGold : helmet ? kSteel : art::Darker(look.robe2, 0.15);
    // None of the hats overridden here is metal or a helmet, so each override replaces only the
    // robe2 default: the kerchief red, budenovka and peaked cap khaki, bunny ears black, veil and
    // hood a lightened robe2.
    if (attire.hat == H::Kerchief || attire.hat == H::Budenovka) look.hatColour = attire.hat == H::Kerchief ? kRed : kKhaki;
    if (attire.hat == H::PeakedCap) look.hatColour = kKhaki;
    if (attire.hat == H::BunnyEars) look.hatColour = kBlack;
    if (attire.hat == H::Veil || attire.hat == H::Hood) look.hatColour = art::Lighter(look.robe2, 0.25);
    look.skin = table.skin;
    look.outline = table.outline;
    look.line = table.line;
    look.cartoon = table.cartoon;
    // Jacks never get the halo, even when the table asks for one.
    look.halo = table.halo && court > 0;
    look.hair = table.hair[s];
    // Only the queen of a table with queenIsWoman counts as a woman. In the German and Latin
    // tables court 1 is a man.
    const bool woman = court == 1 && table.queenIsWoman;
    // Kings always get a beard and hair blended with light grey at 0.45.
    if (court == 2) {
        look.beard = true;
        look.hair = art::Mix(look.hair, QColor(200, 196, 190), 0.45);
    }
    // Long hair goes to women only. A moustache goes only to a man in the queen's place, so jacks
    // are clean-shaven and kings have just the beard.
    look.longHair = woman;
    look.moustache = !woman && court == 1;
    // A rider appears only in the queen's place of a horseQueen table. Horse colour alternates by
    // suit parity: suits 0 and 2 pale, suits 1 and 3 brown.
    look.horse = court == 1 && table.horseQueen;
    look.horseColour = suit % 2 == 0 ? QColor(236, 230, 218) : QColor(150, 96, 56);
    // In parrot tables every figure is a parrot, and only suit 3 gets the slate beak.
    if (table.parrots) {
        look.parrot = true;
        look.darkBeak = suit == 3;
    }
    return look;
}

// Base for French-suited sets: suits 0 and 1 in `red`, suits 2 and 3 in `black`, index letters in
// the same inks, white paper. Callers override what their look needs, and any later change to
// suits.ink must copy indexInk again.
DeckStyle French(int set, QColor red, QColor black) {
    DeckStyle style;
    style.set = set;
    style.suits.system = SuitSystem::French;
    style.suits.ink = {red, red, black, black};
    style.suits.outline = kBlack;
    style.indexInk = style.suits.ink;
    style.letters = {"J", "Q", "K", "A"};
    style.paper = QColor(255, 255, 255);
    style.paperShade = QColor(244, 244, 240);
    return style;
}

// Base for Latin suits. The index inks are fixed here and do not follow `ink`, and the caller
// gives the letters for the three courts and the ace.
DeckStyle Latin(int set, SuitSystem system, std::array<QColor, 4> ink, std::array<const char*, 4> letters) {
    DeckStyle style;
    style.set = set;
    style.suits.system = system;
    style.suits.ink = ink;  // cups, coins, batons, swords
    style.suits.outline = QColor(40, 30, 24);
    style.indexInk = {QColor(170, 30, 30), QColor(170, 120, 20), QColor(40, 100, 50), QColor(40, 70, 140)};
    style.letters = letters;
    style.paper = QColor(255, 253, 246);
    style.paperShade = QColor(244, 238, 224);
    return style;
}

void SetCourts(DeckStyle& style, const CourtTable& table) {
    // The lambda holds its own copy of the table, so the local CourtTable in each style function
    // may go out of scope. Every call builds a fresh FigureLook.
    style.figure = [table](int suit, int court) { return FromTable(table, suit, court); };
}

// Corona: radiant crowns and a warm glow behind the heads; the ace in a sunburst.
DeckStyle Corona() {
    // Set 6. The halo set on t below reaches queens and kings only, and the ace is drawn in rays.
    DeckStyle style = French(6, QColor(200, 24, 30), kBlack);
    style.paper = QColor(255, 252, 242);
    style.paperShade = QColor(246, 236, 214);
    style.frameInk = QColor(176, 124, 36);
    style.courtGround = QColor(255, 246, 224);
    style.frame = FrameKind::Ornate;
    style.ace = AceKind::Rays;
    CourtTable t;
    // The same three figures in every suit; only the colours differ by suit.
    for (auto& suit : t.attire) suit = {{{H::Coronet, Held::Halberd, C::Lace}, {H::RadiantCrown, Held::Flower, C::Pearls},
                                         {H::RadiantCrown, Held::Sceptre, C::Ermine}}};
    t.colours = {{{kRed, kGold, kBlue}, {kOrange, kTeal, kGold}, {kGreen, kRed, kGold}, {kBlue, kGold, kRed}}};
    t.halo = true;
    SetCourts(style, t);
    return style;
}

// Crown: every court crowned, in royal blue, ermine and gold.
DeckStyle Crown() {
    // Set 7. Crown and TallCrown are metal, so every hat in this set comes out kGold; the Orb and
    // the Sceptre take the suit's gold trim.
    DeckStyle style = French(7, QColor(204, 20, 40), kBlack);
    style.frameInk = QColor(190, 150, 50);
    style.courtGround = QColor(234, 240, 252);
    style.frame = FrameKind::Double;
    CourtTable t;
    for (auto& suit : t.attire) suit = {{{H::Crown, Held::Sword, C::Sash}, {H::Crown, Held::Sceptre, C::Ermine},
                                         {H::TallCrown, Held::Orb, C::Ermine}}};
    const QColor navy(26, 40, 110), royal(60, 30, 120);
    t.colours = {{{kRed, navy, kGold}, {royal, kRed, kGold}, {navy, kGreen, kGold}, {kBlack, royal, kGold}}};
    SetCourts(style, t);
    return style;
}

// Historical costumes: each suit an age - the Middle Ages, the Renaissance, the Baroque and the
// Orient - with its own hats, collars and arms.
DeckStyle Historical() {
    DeckStyle style = French(10, QColor(180, 30, 30), QColor(30, 26, 24));
    style.paper = QColor(250, 244, 228);
    style.paperShade = QColor(236, 224, 198);
    style.frameInk = QColor(120, 80, 40);
    style.courtGround = QColor(246, 236, 212);
    style.frame = FrameKind::Double;
    CourtTable t;
    // One row per suit, one age each. Hood and Veil get a lightened robe2, while FeatherCap,
    // Tricorn and Turban get a darkened one.
    t.attire = {{
        {{{H::Hood, Held::Spear, C::Plain}, {H::Veil, Held::Flower, C::Square}, {H::Crown, Held::Sword, C::Fur}}},
        {{{H::FeatherCap, Held::Sword, C::Ruff}, {H::Tiara, Held::Fan, C::Ruff}, {H::TallCrown, Held::Sceptre, C::Ruff}}},
        {{{H::Tricorn, Held::Sword, C::Lace}, {H::Coronet, Held::Fan, C::Pearls}, {H::Tricorn, Held::Sceptre, C::Lace}}},
        {{{H::Turban, Held::Spear, C::Sash}, {H::Veil, Held::Flower, C::Pearls}, {H::Turban, Held::Sword, C::Sash}}},
    }};
    t.colours = {{{QColor(150, 40, 40), QColor(70, 90, 60), kGold},
                  {QColor(40, 60, 110), QColor(150, 110, 60), QColor(220, 200, 150)},
                  {QColor(110, 40, 80), QColor(220, 200, 170), kGold},
                  {QColor(30, 110, 100), QColor(200, 80, 30), kGold}}};
    SetCourts(style, t);
    return style;
}

// Parrots: the courts are parrots - a scarlet macaw, a golden conure, an amazon and a hyacinth
// macaw - crowned, veiled or capped by rank.
DeckStyle Parrots() {
    DeckStyle style = French(13, QColor(210, 30, 40), kBlack);
    style.frameInk = QColor(40, 140, 90);
    style.courtGround = QColor(226, 246, 232);
    style.frame = FrameKind::Line;
    CourtTable t;
    for (auto& suit : t.attire) suit = {{{H::Beret, Held::None, C::Plain}, {H::Tiara, Held::Flower, C::Plain},
                                         {H::Crown, Held::None, C::Plain}}};
    t.colours = {{{QColor(222, 40, 36), QColor(40, 90, 210), kWhite},
                  {QColor(250, 196, 30), QColor(60, 160, 70), kWhite},
                  {QColor(70, 176, 74), QColor(220, 50, 40), QColor(250, 230, 90)},
                  {QColor(56, 70, 190), QColor(30, 40, 120), QColor(250, 210, 60)}}};
    // FromTable then makes every figure a parrot, so robe becomes the plumage, robe2 the wing and
    // trim the face patch.
    t.parrots = true;
    SetCourts(style, t);
    return style;
}

// Classical-2: the classic court pattern in red, blue, yellow and black, with the arms of the
// traditional courts (the king of hearts' sword, the king of diamonds' axe, ...). The built-in set
// is a printed deck of the same pattern; this one is drawn.
DeckStyle Classical() {
    DeckStyle style = French(19, QColor(204, 16, 32), QColor(16, 16, 20));
    style.frameInk = QColor(30, 40, 90);
    style.courtGround = QColor(255, 255, 255);
    style.frame = FrameKind::Double;
    CourtTable t;
    t.attire = {{
        {{{H::Beret, Held::Axe, C::Lace}, {H::Crown, Held::Flower, C::Pearls}, {H::Crown, Held::Sword, C::Ermine}}},
        {{{H::Beret, Held::Halberd, C::Lace}, {H::Crown, Held::Flower, C::Pearls}, {H::Crown, Held::Axe, C::Ermine}}},
        {{{H::Beret, Held::Spear, C::Lace}, {H::Crown, Held::Flower, C::Pearls}, {H::Crown, Held::Orb, C::Ermine}}},
        {{{H::Beret, Held::Halberd, C::Lace}, {H::Crown, Held::Flower, C::Pearls}, {H::Crown, Held::Sceptre, C::Ermine}}},
    }};
    const QColor yellow(246, 200, 40);
    // Suit colours rotate red, blue and yellow, with black as the robe of suit 3.
    t.colours = {{{kRed, kBlue, yellow}, {kBlue, kRed, yellow}, {yellow, kRed, kBlue}, {kBlack, yellow, kRed}}};
    SetCourts(style, t);
    return style;
}

// Hearts: hearts in the crowns, in the hands and around the frame, in rose and crimson.
DeckStyle Hearts() {
    DeckStyle style = French(20, QColor(220, 30, 70), QColor(60, 20, 50));
    style.paper = QColor(255, 248, 250);
    style.paperShade = QColor(252, 232, 238);
    style.frameInk = QColor(220, 70, 110);
    style.courtGround = QColor(255, 234, 240);
    style.frame = FrameKind::Hearts;
    CourtTable t;
    // HeartCrown counts as metal, so it is gold. Held::Heart is the filled hearts shape drawn just
    // above the hand.
    for (auto& suit : t.attire) suit = {{{H::Beret, Held::Heart, C::Lace}, {H::HeartCrown, Held::Heart, C::Pearls},
                                         {H::HeartCrown, Held::Sceptre, C::Ermine}}};
    t.colours = {{{QColor(210, 30, 60), QColor(250, 170, 190), kGold},
                  {QColor(240, 110, 150), QColor(140, 30, 70), kGold},
                  {QColor(150, 40, 110), QColor(250, 200, 220), kGold},
                  {QColor(90, 20, 60), QColor(230, 80, 120), kGold}}};
    SetCourts(style, t);
    return style;
}

// Doods: doodles in felt pen - wobbly frames, round heads, four bright inks.
DeckStyle Doods() {
    DeckStyle style = French(24, QColor(232, 50, 70), QColor(40, 40, 60));
    // Four inks, one per suit, instead of the two that French gives.
    style.suits.ink = {QColor(232, 50, 70), QColor(246, 140, 20), QColor(40, 150, 80), QColor(60, 70, 170)};
    // Must be copied again, because French already copied its two-ink array into indexInk before
    // this override.
    style.indexInk = style.suits.ink;
    style.lettering = Lettering::Comic;
    style.paper = QColor(255, 254, 244);
    style.paperShade = QColor(250, 246, 226);
    style.frameInk = QColor(50, 50, 70);
    style.courtGround = QColor(255, 250, 220);
    style.frame = FrameKind::Doodle;
    style.frameNumbers = true;
    style.ace = AceKind::Sparkles;
    CourtTable t;
    for (auto& suit : t.attire) suit = {{{H::Jester, Held::Club, C::Plain}, {H::Tiara, Held::Flower, C::Plain},
                                         {H::Crown, Held::Sceptre, C::Plain}}};
    t.colours = {{{QColor(232, 50, 70), QColor(255, 210, 60), QColor(60, 160, 230)},
                  {QColor(246, 140, 20), QColor(120, 200, 90), QColor(232, 50, 70)},
                  {QColor(40, 150, 80), QColor(250, 220, 80), QColor(232, 50, 70)},
                  {QColor(60, 70, 170), QColor(250, 150, 190), QColor(255, 210, 60)}}};
    t.skin = QColor(255, 218, 176);
    t.outline = QColor(40, 40, 50);
    // Thicker outlines and cartoon heads for every figure.
    t.line = 1.8;
    t.cartoon = true;
    SetCourts(style, t);
    return style;
}

// Playboy: a night at the club - black panels, evening dress, bow ties and pink.
DeckStyle Playboy() {
    DeckStyle style = French(25, QColor(226, 40, 110), QColor(24, 24, 28));
    style.frameInk = kPink;
    style.courtGround = QColor(34, 28, 40);
    style.frame = FrameKind::Double;
    style.ace = AceKind::Medallion;
    CourtTable t;
    // Jacks go bareheaded (Headwear::None), and FromTable forces the queens' BunnyEars to black.
    for (auto& suit : t.attire) suit = {{{H::None, Held::Glass, C::BowTie}, {H::BunnyEars, Held::Fan, C::Pearls},
                                         {H::TopHat, Held::Glass, C::BowTie}}};
    const QColor tuxedo(30, 30, 36), satin(236, 70, 140), silver(214, 214, 224);
    t.colours = {{{tuxedo, satin, kPink}, {satin, tuxedo, kBlack}, {tuxedo, silver, kPink}, {QColor(90, 30, 90), tuxedo, kGold}}};
    // Replaces the default hair colour of each suit.
    t.hair = {QColor(40, 30, 26), QColor(230, 196, 110), QColor(120, 40, 30), QColor(30, 24, 20)};
    t.outline = QColor(12, 10, 14);
    SetCourts(style, t);
    return style;
}

// Epic: heroes of the sagas in helmets and mail, on a dark field with a bronze frame.
DeckStyle Epic() {
    DeckStyle style = French(26, QColor(170, 20, 30), QColor(24, 22, 40));
    style.paper = QColor(246, 240, 228);
    style.paperShade = QColor(226, 214, 190);
    style.frameInk = QColor(150, 100, 40);
    style.courtGround = QColor(70, 62, 84);
    style.frame = FrameKind::Ornate;
    style.frameNumbers = true;
    style.ace = AceKind::Laurel;
    CourtTable t;
    // Helmet, WingedHelm and HornedHelm come out in steel; Veil and Hood in a lightened robe2.
    t.attire = {{
        {{{H::Helmet, Held::Banner, C::Armour}, {H::WingedHelm, Held::Spear, C::Armour}, {H::WingedHelm, Held::Sword, C::Armour}}},
        {{{H::Hood, Held::Torch, C::Fur}, {H::Tiara, Held::Torch, C::Pearls}, {H::HornedHelm, Held::Axe, C::Fur}}},
        {{{H::HornedHelm, Held::Axe, C::Fur}, {H::Veil, Held::Horn, C::Armour}, {H::Helmet, Held::Spear, C::Armour}}},
        {{{H::Helmet, Held::Sword, C::Armour}, {H::Coronet, Held::Sword, C::Armour}, {H::TallCrown, Held::Sword, C::Fur}}},
    }};
    t.colours = {{{QColor(150, 30, 30), QColor(90, 90, 100), kGold},
                  {QColor(70, 90, 50), QColor(120, 80, 40), QColor(200, 160, 80)},
                  {QColor(60, 50, 40), QColor(160, 40, 30), QColor(200, 170, 90)},
                  {QColor(30, 40, 80), QColor(110, 110, 130), kGold}}};
    SetCourts(style, t);
    return style;
}

// USSR: the red star in every corner, the Russian letters on the corners, caps and kerchiefs.
DeckStyle Ussr() {
    DeckStyle style = French(27, QColor(204, 20, 24), kBlack);
    // These letters replace J, Q, K and A, in that order.
    style.letters = {"В", "Д", "К", "Т"};
    style.lettering = Lettering::Sans;
    style.frameInk = QColor(204, 20, 24);
    style.courtGround = QColor(255, 244, 232);
    style.frame = FrameKind::Stars;
    style.ace = AceKind::Star;
    CourtTable t;
    // FromTable colours the Budenovka and the PeakedCap khaki and the Kerchief red, whatever the
    // suit.
    for (auto& suit : t.attire) suit = {{{H::Budenovka, Held::Banner, C::Sash}, {H::Kerchief, Held::Flower, C::Square},
                                         {H::PeakedCap, Held::Banner, C::Sash}}};
    t.colours = {{{QColor(200, 30, 30), kKhaki, kGold},
                  {kKhaki, QColor(200, 30, 30), kGold},
                  {QColor(40, 50, 90), QColor(200, 30, 30), kGold},
                  {QColor(80, 96, 70), kKhaki, QColor(200, 30, 30)}}};
    SetCourts(style, t);
    return style;
}

// The Skat sets with French suits: German corner letters (Bube, Dame, Koenig, As); the
// tournament set prints diamonds yellow and spades green, as tournament cards do.
DeckStyle Skat(int set, bool tournament) {
    DeckStyle style = French(set, QColor(214, 24, 30), QColor(20, 20, 20));
    if (tournament) {
        // Tournament inks for suits 0 to 3: red, yellow, black, green.
        style.suits.ink = {QColor(214, 24, 30), QColor(236, 170, 0), QColor(20, 20, 20), QColor(20, 140, 60)};
        // Copied again because French set indexInk from the two-colour inks.
        style.indexInk = style.suits.ink;
    }
    style.letters = {"B", "D", "K", "A"};
    style.lettering = Lettering::Sans;
    // The tournament set gets a dark line frame and a plain ace. The other set gets a double frame
    // and a medallion ace.
    style.frameInk = tournament ? QColor(40, 40, 40) : QColor(150, 30, 30);
    style.courtGround = tournament ? QColor(250, 250, 246) : QColor(255, 250, 236);
    style.frame = tournament ? FrameKind::Line : FrameKind::Double;
    style.ace = tournament ? AceKind::Plain : AceKind::Medallion;
    CourtTable t;
    if (tournament) {
        for (auto& suit : t.attire) suit = {{{H::FeatherCap, Held::Halberd, C::Lace}, {H::Coronet, Held::Flower, C::Pearls},
                                             {H::Crown, Held::Sceptre, C::Fur}}};
        t.colours = {{{kRed, kGold, kBlue}, {QColor(236, 170, 0), kBlue, kRed},
                      {kBlack, kRed, kGold}, {QColor(20, 140, 60), kGold, kRed}}};
    } else {
        for (auto& suit : t.attire) suit = {{{H::Beret, Held::Horn, C::Lace}, {H::Tiara, Held::Fan, C::Ruff},
                                             {H::TallCrown, Held::Sword, C::Ermine}}};
        t.colours = {{{kBlue, kRed, kGold}, {kGreen, kGold, kRed}, {kRed, kBlue, kGold}, {kPurple, kGreen, kGold}}};
    }
    SetCourts(style, t);
    return style;
}

// Spanish suits (cups, coins, batons, swords): Sota, Caballo and Rey hold the sign of their suit;
// the Caballo rides. Three looks: classic Castilian, bold modern, and antique parchment.
DeckStyle Spanish(int set) {
    // Suit inks in the Latin order: cups, coins, batons, swords.
    const std::array<QColor, 4> ink = {QColor(200, 40, 40), QColor(236, 184, 40), QColor(184, 136, 72), QColor(80, 110, 180)};
    DeckStyle style = Latin(set, SuitSystem::Spanish, ink, {"S", "C", "R", "A"});
    CourtTable t;
    // Court 1 is the Caballo: a man, so he gets a moustache, riding a horse.
    t.queenIsWoman = false;
    t.horseQueen = true;
    // 42 picks the classic look and 43 the modern one; any other number, here 44, gets the
    // parchment look.
    if (set == 42) {
        style.frameInk = QColor(180, 40, 40);
        style.courtGround = QColor(255, 250, 238);
        style.frame = FrameKind::Line;
        for (auto& suit : t.attire) suit = {{{H::FeatherCap, Held::SuitSign, C::Lace}, {H::Beret, Held::SuitSign, C::Plain},
                                             {H::Crown, Held::SuitSign, C::Fur}}};
        t.colours = {{{kRed, kBlue, kGold}, {kBlue, kGold, kRed}, {kGreen, kRed, kGold}, {kGold, kGreen, kRed}}};
    } else if (set == 43) {
        style.paper = QColor(255, 255, 255);
        style.paperShade = QColor(250, 250, 250);
        style.frameInk = QColor(200, 30, 30);
        style.courtGround = QColor(255, 238, 200);
        style.frame = FrameKind::Double;
        style.frameNumbers = true;
        style.ace = AceKind::Medallion;
        style.lettering = Lettering::Sans;
        for (auto& suit : t.attire) suit = {{{H::Beret, Held::SuitSign, C::Square}, {H::Helmet, Held::SuitSign, C::Armour},
                                             {H::TallCrown, Held::SuitSign, C::Ermine}}};
        t.colours = {{{QColor(220, 40, 40), QColor(250, 200, 40), kBlue}, {QColor(30, 80, 200), QColor(220, 40, 40), kGold},
                      {QColor(20, 140, 80), QColor(250, 200, 40), QColor(220, 40, 40)},
                      {QColor(250, 180, 30), QColor(30, 80, 200), QColor(220, 40, 40)}}};
        t.line = 1.5;
    } else {
        style.paper = QColor(244, 232, 204);
        style.paperShade = QColor(224, 204, 164);
        style.frameInk = QColor(110, 70, 36);
        style.courtGround = QColor(240, 224, 190);
        style.frame = FrameKind::Ornate;
        style.frameNumbers = true;
        style.ace = AceKind::Laurel;
        for (auto& suit : t.attire) suit = {{{H::Hood, Held::SuitSign, C::Plain}, {H::Turban, Held::SuitSign, C::Sash},
                                             {H::Crown, Held::SuitSign, C::Fur}}};
        t.colours = {{{QColor(150, 50, 40), QColor(60, 80, 110), QColor(190, 150, 70)},
                      {QColor(60, 80, 110), QColor(180, 140, 60), QColor(150, 50, 40)},
                      {QColor(70, 100, 60), QColor(150, 50, 40), QColor(190, 150, 70)},
                      {QColor(120, 90, 60), QColor(70, 100, 60), QColor(190, 150, 70)}}};
        // A brown outline, softer than the default near-black, on the parchment paper.
        t.outline = QColor(70, 44, 24);
    }
    SetCourts(style, t);
    return style;
}

// Italian suits: coins with a red rim, lidded cups, straight batons and curved swords; Fante,
// Cavallo and Re in the red, green and gold of the Italian patterns.
DeckStyle Italian() {
    const std::array<QColor, 4> ink = {QColor(196, 40, 36), QColor(240, 190, 40), QColor(150, 100, 50), QColor(50, 90, 170)};
    DeckStyle style = Latin(46, SuitSystem::Italian, ink, {"F", "C", "R", "A"});
    style.paper = QColor(255, 255, 255);
    style.paperShade = QColor(248, 246, 240);
    style.frameInk = QColor(30, 120, 70);
    style.courtGround = QColor(252, 250, 236);
    style.frame = FrameKind::Double;
    style.ace = AceKind::Laurel;
    CourtTable t;
    // As in Spanish, court 1 is a mounted man.
    t.queenIsWoman = false;
    t.horseQueen = true;
    for (auto& suit : t.attire) suit = {{{H::Beret, Held::SuitSign, C::Square}, {H::FeatherCap, Held::SuitSign, C::Lace},
                                         {H::Crown, Held::SuitSign, C::Ermine}}};
    t.colours = {{{kRed, kGreen, kGold}, {kGreen, kRed, kGold}, {kBlue, kGold, kRed}, {kGold, kBlue, kRed}}};
    SetCourts(style, t);
    return style;
}

// Czech: German suits (hearts, bells, acorns, leaves) in forest green, red and ochre; Spodek and
// Svrsek are huntsmen in Alpine hats, the king crowned; the corners carry the Czech letters.
DeckStyle Czech() {
    // Built without French or Latin because the suits are German, so every field those helpers
    // fill is set here by hand.
    DeckStyle style;
    style.set = 47;
    style.suits.system = SuitSystem::German;
    style.suits.ink = {QColor(200, 30, 36), QColor(236, 184, 40), QColor(196, 140, 60), QColor(60, 140, 60)};
    style.suits.outline = QColor(36, 30, 20);
    style.indexInk = {QColor(180, 24, 30), QColor(170, 120, 20), QColor(120, 80, 30), QColor(40, 110, 50)};
    // Two-letter labels for the two lower courts.
    style.letters = {"Sp", "Sv", "K", "E"};
    style.lettering = Lettering::Serif;
    style.paper = QColor(252, 250, 242);
    style.paperShade = QColor(238, 234, 218);
    style.frameInk = QColor(40, 100, 60);
    style.courtGround = QColor(246, 242, 222);
    style.frame = FrameKind::Ornate;
    style.frameNumbers = true;
    style.ace = AceKind::Laurel;
    CourtTable t;
    // queenIsWoman is false but horseQueen is not set, so Svrsek is a man with a moustache, on
    // foot.
    t.queenIsWoman = false;
    for (auto& suit : t.attire) suit = {{{H::AlpineHat, Held::Halberd, C::Plain}, {H::AlpineHat, Held::Horn, C::Lace},
                                         {H::Crown, Held::Sceptre, C::Fur}}};
    t.colours = {{{QColor(180, 36, 36), QColor(40, 100, 60), QColor(220, 180, 80)},
                  {QColor(210, 160, 60), QColor(150, 40, 40), QColor(60, 60, 60)},
                  {QColor(40, 100, 60), QColor(200, 150, 60), QColor(150, 40, 40)},
                  {QColor(90, 70, 50), QColor(40, 100, 60), QColor(220, 180, 80)}}};
    SetCourts(style, t);
    return style;
}

}  // namespace

// Looks up a drawn set by number. Returns nullptr for any number not built below.
const DeckStyle* DrawnStyle(int set) {
    // Built once, on the first call; C++ runs this initialisation only once even if several
    // threads call it first. The returned pointers stay valid because the map is never changed
    // afterwards.
    static const std::map<int, DeckStyle> styles = [] {
        std::map<int, DeckStyle> all;
        // Each style is copied out of the list. emplace keeps the first style for a given set
        // number, and the 17 numbers here are all distinct.
        for (DeckStyle style : {Corona(), Crown(), Historical(), Parrots(), Classical(), Hearts(), Doods(), Playboy(), Epic(), Ussr(),
                                Skat(30, true), Skat(31, false), Spanish(42), Spanish(43), Spanish(44), Italian(),
                                Czech()})
            all.emplace(style.set, style);
        return all;
    }();
    const auto found = styles.find(set);
    return found == styles.end() ? nullptr : &found->second;
}

}  // namespace kavra::libraries::drawn
