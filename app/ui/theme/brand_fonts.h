#pragma once

namespace zelto {

// Adds the bundled "Barlow" and "Barlow Condensed" faces to the application's fonts, so text
// does not fall back to the system's font. Each face comes as a Latin and a Latin Extended file
// (Turkish letters are in the second); both carry the family name, so the font matcher finds
// the letters of either file. Needs the application object.
void registerBrandFonts();

} // namespace zelto
