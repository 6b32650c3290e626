#pragma once

#include "common/qt_forward.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

// Fits a window to the screen it opens on, when it is first shown: wide
// enough for its caption in the title bar (with room for a state marker
// after it), no larger than the screen's free area, its frame wholly on that
// area. A window whose controls need more room than the area shows them in a
// scrolled area (its menu bar stays above it), so that every control, the
// button row at its foot too, can be reached on a small screen.
void fit_to_screen_when_shown(QWidget* window);

// The same at once, on the free area `area` of a screen, for a window whose
// frame adds `frame` round it. A window given a place (moved) is moved onto
// the area; one without a place is centred over its owner on the area, or
// left to its own show to place it where it has no owner. A scrolled window
// is as large as its controls need, as far as the area allows.
void fit_to_area(QWidget* window, const QRect& area, const QMargins& frame);

// Whether the window has been fitted to a screen.
bool fitted_to_screen(const QWidget* window);

// The width a window needs for `caption` whole in the title bar as the
// window's style lays one out (the style's bold title font, the room its
// icon and buttons take), with `marker` after it.
int caption_width(const QWidget* window, const QString& caption, const QString& marker);

// The room a window's caption leaves for the demo mark ("Demo Modus – ").
extern const QString kCaptionMarkerRoom;
