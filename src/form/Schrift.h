#pragma once

class QLabel;
class QSize;
class QWidget;

// The windows are laid out in pixels, and so are their text sizes: a text
// of 12 pixels fills a 20-pixel row as it was laid out, whatever size the
// desktop's font has or the screen's resolution.

// The size of every control whose text has the standard size.
inline constexpr int standardSchriftgroesse = 12;

// Sets the text size of `w` in pixels; the family stays the desktop's.
void setzeSchriftgroesse(QWidget *w, int pixel);
// The same for a label of the given size. Where the desktop's font family
// is too wide for its text (one line: its width; wrapped: its height), the
// label gets the largest smaller size at which the text fits.
void setzeSchriftgroesse(QLabel *label, int pixel, QSize groesse);
