#pragma once

#include <pango/pango.h>

#include <string>
#include <unordered_map>

#include "gtk/gobject_ptr.h"
#include "long_view/character_classes.h"

namespace zprava {

// The toolkit's character classes, as text is drawn: a combining mark, a
// joiner and what it joins and a skin tone keep with the character before;
// East Asian wide characters take two columns, zero-width ones none; lines
// break where GLib's Unicode line-break classes allow.
CharacterClasses GtkCharacterClasses();

// How wide characters are in a font, in Pango units, each measured once as
// the toolkit lays it out alone (with the font's fallbacks) and kept: a
// notice is made of few distinct characters, however long it is, but for
// ideographs, which are measured a block at a time.
class FontWidths final : public CharacterWidths {
 public:
  // Measures in the font and resolution `context` has now.
  explicit FontWidths(PangoContext* context) { MeasureIn(context); }
  FontWidths(const FontWidths&) = delete;
  FontWidths& operator=(const FontWidths&) = delete;

  // Whether `context` has the font and resolution these widths were measured in.
  bool MeasuredIn(PangoContext* context) const { return font_ == FontOf(context); }
  // Forgets what was measured, to measure in `context` from now on.
  void MeasureIn(PangoContext* context);

  int WidthOf(char32_t c) const override;
  int ColumnWidth() const override { return column_width_; }

 private:
  static std::string FontOf(PangoContext* context);
  int Measure(char32_t c) const;

  std::string font_;
  GObjectPtr<PangoLayout> layout_;
  int column_width_ = 1;
  mutable std::unordered_map<char32_t, int> known_;
};

}  // namespace zprava
