/*
 * Holds the fixed table of face-set sources and the lookups that map set numbers, ranks and
 * indexes to library files, codes and picture names. A face set either names an SVG deck file
 * under a system share folder or has a null path and is drawn in code. FaceSetSources builds its
 * table once, on the first call, and returns that same vector afterwards. HoldsRank,
 * FaceLibraryFile and IsWideFaceSet decide, per set, which ranks are drawn, which library receives
 * them and how wide the large cards are. The back and background lookups return an empty string
 * for any index out of range rather than failing.
 */
#include "library_table.h"

namespace kavra::libraries {
namespace {

// Values for the fifth field of deck-based sources; sets drawn in code put kOwnDrawing there
// instead.
constexpr const char* kGnome = "gnome-cards-data";
constexpr const char* kKde = "kdegames-card-data-kf5";
// Macros rather than functions, so adjacent string literals join at compile time into one constant
// path: GNOME_DECK("tango") becomes a single literal ending in tango.svgz.
#define GNOME_DECK(name) "/usr/share/aisleriot/cards/" name ".svgz"
#define KDE_DECK(folder, name) "/usr/share/carddecks/" folder "/" name ".svgz"

}  // namespace

const std::vector<FaceSetSource>& FaceSetSources() {
    // Wide sets get the decks whose cards are broad (about 0.71..0.75 wide per unit of height),
    // narrow sets the slimmer ones, so that no deck is stretched far out of its proportions. Sets
    // whose look no free deck has are drawn in code (drawn_styles.cpp says how each looks).
    constexpr FaceCards kCourts = FaceCards::Courts, kCourtsAndAces = FaceCards::CourtsAndAces;
    // A function-local static, so it is initialised once, thread-safely under C++11, and every
    // call returns the same vector. Sets 1..47 appear in order, one row each. Sets 9 and 40 share
    // the code Fra, but FaceLibraryFile places them in different libraries, so their names do not
    // meet in one output set.
    static const std::vector<FaceSetSource> sources = {
        {1, "Med", GNOME_DECK("lattmann"), "GPL-3+", kGnome},
        {2, "Mod", GNOME_DECK("anglo_modern"), "GPL-3+", kGnome},
        {3, "Anc", KDE_DECK("svg-ancient-egyptians", "Ancient_Egyptians"), "GPL-2+", kKde},
        {4, "Bar", GNOME_DECK("rheinland"), "GPL-3+", kGnome},
        {5, "Cel", GNOME_DECK("plastic"), "GPL-3+", kGnome},
        {6, "Cor", nullptr, "GPL-3+", kOwnDrawing, kCourtsAndAces},
        {7, "Cro", nullptr, "GPL-3+", kOwnDrawing, kCourts},
        {8, "Eng", KDE_DECK("svg-standard", "standard"), "GPL-2+", kKde},
        {9, "Fra", GNOME_DECK("ancient_french"), "GPL-3+", kGnome},
        {10, "His", nullptr, "GPL-3+", kOwnDrawing, kCourts},
        {11, "Nat", GNOME_DECK("neoclassical"), "GPL-3+", kGnome},
        {12, "Old", GNOME_DECK("berlin"), "GPL-3+", kGnome},
        {13, "Par", nullptr, "GPL-3+", kOwnDrawing, kCourts},
        {14, "Roy", KDE_DECK("svg-jolly-royal", "jolly-royal"), "GPL-2+", kKde},
        {15, "Sha", KDE_DECK("svg-oxygen", "oxygen"), "GPL-2+", kKde},
        {16, "Big", GNOME_DECK("tango"), "GPL-3+", kGnome},
        {17, "004", GNOME_DECK("neoclassical_4_color"), "GPL-3+", kGnome},
        {18, "Lon", GNOME_DECK("anglo_modern_4_color"), "GPL-3+", kGnome},
        {19, "Cl2", nullptr, "GPL-3+", kOwnDrawing, kCourts},
        {20, "Hea", nullptr, "GPL-3+", kOwnDrawing, kCourts},
        {21, "Sea", KDE_DECK("svg-oxygen-air", "oxygen-air"), "GPL-2+", kKde},
        {22, "Rhi", KDE_DECK("svg-nicu-white", "white"), "GPL-2+", kKde},
        {23, "Me2", KDE_DECK("svg-oxygen-white", "oxygen-white"), "GPL-2+", kKde},
        {24, "Doo", nullptr, "GPL-3+", kOwnDrawing},
        {25, "Boy", nullptr, "GPL-3+", kOwnDrawing, kCourtsAndAces},
        {26, "Epi", nullptr, "GPL-3+", kOwnDrawing},
        {27, "USR", nullptr, "GPL-3+", kOwnDrawing, kCourtsAndAces},
        {28, "Pla", GNOME_DECK("atlasnye_skat"), "GPL-3+", kGnome},
        {29, "SkN", KDE_DECK("svg-xskat-german", "german"), "GPL-2+", kKde, FaceCards::All, true},
        {30, "SkT", nullptr, "GPL-3+", kOwnDrawing},
        {31, "SkF", nullptr, "GPL-3+", kOwnDrawing},
        {32, "Bel", GNOME_DECK("bellot"), "GPL-3+", kGnome},
        {33, "Dia", GNOME_DECK("dondorf"), "GPL-3+", kGnome},
        {34, "Kny", GNOME_DECK("guyenne-classic"), "GPL-3+", kGnome},
        {35, "Pas", GNOME_DECK("paris"), "GPL-3+", kGnome},
        {36, "Rus", GNOME_DECK("atlasnye"), "GPL-3+", kGnome},
        {37, "Sla", GNOME_DECK("slavic_costumes"), "GPL-3+", kGnome},
        {38, "May", GNOME_DECK("tigullio"), "GPL-3+", kGnome},
        {39, "Lub", GNOME_DECK("orell"), "GPL-3+", kGnome},
        {40, "Fra", GNOME_DECK("ornamental"), "GPL-3+", kGnome},
        {41, "Mus", GNOME_DECK("tarocco"), "GPL-3+", kGnome},
        {42, "BS1", nullptr, "GPL-3+", kOwnDrawing},
        {43, "BS2", nullptr, "GPL-3+", kOwnDrawing},
        {44, "BS3", nullptr, "GPL-3+", kOwnDrawing},
        // Tux artwork: Larry Ewing, Simon Budig and Anja Gerwinski (the notice its licence asks for).
        {45, "Chi", KDE_DECK("svg-penguins", "penguins"), "GPL-3+", kKde},
        {46, "BIt", nullptr, "GPL-3+", kOwnDrawing},
        {47, "Cze", nullptr, "GPL-3+", kOwnDrawing},
    };
    return sources;
}

bool HoldsRank(const FaceSetSource& source, int rank) {
    // Ranks run from 0 for the two up to 12 for the ace. Courts keeps 9..11, and CourtsAndAces
    // adds 12 to those. For example, rank 12 is held by All and CourtsAndAces but not by Courts,
    // and rank 3 is held only by All.
    constexpr int kFirstCourt = 9, kAce = 12;
    switch (source.cards) {
        case FaceCards::All:
            return rank >= 0 && rank <= kAce;
        case FaceCards::CourtsAndAces:
            return rank >= kFirstCourt && rank <= kAce;
        case FaceCards::Courts:
            return rank >= kFirstCourt && rank < kAce;
    }
    // Reached only when cards holds a value outside the three enumerators.
    return false;
}

std::string FaceLibraryFile(int set) {
    // Sets 1..31 go to library A, 32..39 to B and 40..47 to C. Any other number, 0 included,
    // yields an empty string.
    if (set >= 1 && set <= 31) return kFaceLibraryA;
    if (set >= 32 && set <= 39) return kFaceLibraryB;
    if (set >= 40 && set <= 47) return kFaceLibraryC;
    return {};
}

// The wide sets are 0..27 plus 40 and 45; every other number, including one out of range, counts
// as narrow.
bool IsWideFaceSet(int set) { return (set >= 0 && set <= 27) || set == 40 || set == 45; }

const char* BackSetCode(int set) {
    static const char* const codes[] = {"",    "Cl1", "Cl2", "Car", "Cro", "Che", "Dia",
                                        "Kni", "Ani", "Flo", "Pla", "Oth", "Rus"};
    // Index 0 is an empty placeholder, so a set number 1..kBackSets indexes its code directly.
    return set >= 1 && set <= kBackSets ? codes[set] : "";
}

// Sets 8..11 have ten back pictures; every other set, including an unknown one, has seven.
int BackPictureCount(int set) { return set >= 8 && set <= 11 ? 10 : 7; }

const char* BackPictureName(int index) {
    static const char* const names[] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr",
                                        "Ob06Su", "Ob07Su", "Ob08XX", "Ob09XX", "Ob10XX"};
    // Ten names for indexes 0..9; this guard checks the literal 10 rather than a named count.
    return index >= 0 && index < 10 ? names[index] : "";
}

const char* BackgroundColourCode(int variant) {
    static const char* const codes[] = {"Gr", "Re", "Or", "Ye", "B1", "B2", "Fi"};
    return variant >= 0 && variant < kBackgroundColours ? codes[variant] : "";
}

}  // namespace kavra::libraries
