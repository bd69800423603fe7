// What the optional picture libraries hold: which free deck fills which card face set, the back
// sets and the backgrounds. The generator draws from this table and the tests check against it.
#pragma once

#include <string>
#include <vector>

namespace kavra::libraries {

// Which cards a set holds: some sets borrow their number cards, or their number cards and aces,
// from another set.
enum class FaceCards { All, CourtsAndAces, Courts };

struct FaceSetSource {
    int set;               // card face set 1..47
    const char* code;      // the set's three-letter style code
    const char* deckFile;  // SVG deck installed by the distribution; nullptr for a set we draw
    const char* licence;   // the deck's licence as its package states it
    const char* package;   // the package that installs the deck, or our own generator
    FaceCards cards = FaceCards::All;
    bool germanSuits = false;  // the deck's suits are hearts, bells, acorns and leaves
};

inline constexpr const char* kOwnDrawing = "kavra-gen-libraries (drawn in code)";

// Every set 1..47 once, in order: from a free deck where one with a look of its own exists, else
// drawn by our generator.
const std::vector<FaceSetSource>& FaceSetSources();
// Whether the set's own pictures include rank 0..12 (2..A).
bool HoldsRank(const FaceSetSource& source, int rank);

// The library file that holds face set `set` (A: 1..31, B: 32..39, C: 40..47).
std::string FaceLibraryFile(int set);
bool IsWideFaceSet(int set);

constexpr int kBackSets = 12;
// Three-letter codes of back sets 1..12 and how many pictures each set has.
const char* BackSetCode(int set);
int BackPictureCount(int set);
// "Ob01Mo" .. "Ob10XX": the back picture names in change order.
const char* BackPictureName(int index);

constexpr int kBackgrounds = 10;
constexpr int kBackgroundColours = 7;
// Colour codes of the background variants 0..6.
const char* BackgroundColourCode(int variant);

inline constexpr const char* kFaceLibraryA = "ZuZCards06A.dll";
inline constexpr const char* kFaceLibraryB = "ZuZCards06B.dll";
inline constexpr const char* kFaceLibraryC = "ZuZCards06C.dll";
inline constexpr const char* kBackgroundLibrary = "ZuZBackG03.dll";

}  // namespace kavra::libraries
