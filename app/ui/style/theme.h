#pragma once
// TockoApp's look: every colour, typeface, size and time the screens draw with, named once. The
// controls build their style structs from these; no widget holds a colour of its own.

#include <QColor>
#include <QFont>
#include <QString>

#include <chrono>

class QPainter;
class QRectF;

namespace tocko::ui::theme {

// Colours (ARGB).
inline constexpr QRgb kAccent = 0xFF2251FF;       // current, selected, active; filled buttons; rails
inline constexpr QRgb kAccentLight = 0xFFAFC0FF;  // actions on the dark notice bar, the pad's cross
inline constexpr QRgb kTonal = 0xFFE7EBFF;        // selected rows, tonal buttons
inline constexpr QRgb kAccentFaint = 0x662251FF;  // the accent at 40 %: outlines of a chosen file
inline constexpr QRgb kDestructive = 0xFFDB4F55;
inline constexpr QRgb kDestructiveDeep = 0xFFB8363C;  // the close button while pressed
inline constexpr QRgb kWindow = 0xFFF5F5F2;
inline constexpr QRgb kSurface = 0xFFFFFFFF;
inline constexpr QRgb kInk = 0xFF15171C;
inline constexpr QRgb kInkMuted = 0xFF6B6F7A;
inline constexpr QRgb kInkFaint = 0xFFA3A6AE;
inline constexpr QRgb kLine = 0xFFE6E6E1;
inline constexpr QRgb kField = 0xFFF1F1EE;
inline constexpr QRgb kPad = 0xFF17191F;
inline constexpr QRgb kPadOutline = 0xFF2A2D35;
inline constexpr QRgb kPadDot = 0xFF4A4E58;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kDestructiveTonal = 0xFFFBE6E7;  // the ground of a destructive icon tile

// Overlays of ink over a control: hover 4 %, pressed 8 %; the scrim behind dialogs 30 % black.
QColor hoverOverlay();
QColor pressedOverlay();
QColor cardShadow();
QColor scrim();

// Space on a 4-px grid, radii, sizes.
inline constexpr int kSpace1 = 4, kSpace2 = 8, kSpace3 = 12, kSpace4 = 16, kSpace6 = 24, kSpace8 = 32, kSpace12 = 48;
inline constexpr int kCardPadding = 24, kCardPaddingCompact = 16;
inline constexpr int kCardRadius = 20, kButtonRadius = 12, kBadgeRadius = 8;
inline constexpr int kButtonHeight = 40, kIconButton = 32;
inline constexpr int kTopBarHeight = 44;

// Motion.
inline constexpr std::chrono::milliseconds kPageTurn{250};
inline constexpr std::chrono::milliseconds kRailPill{250};
inline constexpr std::chrono::milliseconds kToggleSlide{150};
inline constexpr std::chrono::milliseconds kThumbGlide{90};
inline constexpr std::chrono::milliseconds kSwatchRing{120};
// Dialogs and menus fade and grow in, and fade and shrink out.
inline constexpr std::chrono::milliseconds kDialogPop{250};
inline constexpr std::chrono::milliseconds kMenuPop{150};

// The two typefaces: Manrope from the system (fonts-manrope), DM Mono embedded in the library.
// Call once after the QApplication exists; false when a face is missing, which the build rules
// out (it refuses to build without both).
bool loadTypefaces();
QString manropeFamily();
QString monoFamily();

// Type roles.
QFont headingFont();      // 40 / 700, -0.5 letter spacing
QFont sectionLineFont();  // 16 / 400
QFont cardTitleFont();    // 16 / 700
QFont bodyFont();         // 14 / 600
QFont subtitleFont();     // 13 / 400
QFont captionFont();      // DM Mono 11 / 500, capitals, 1.2 letter spacing
QFont figureFont();       // 28 / 700
QFont noticeFont();       // 14 / 500
QFont resultFigureFont(); // 44 / 700
QFont errorFont();        // 12 / 500
// The typing test's passage and the input over it: 26 / 500, lines 1.5 times the size apart.
QFont passageFont();
inline constexpr int kPassageLineHeightPercent = 150;
QFont fontOf(int pixelSize, int weight);

// One of the embedded Lucide icons ("minus", "x", "check", ...) drawn into `box` in `color`, its
// strokes 1.75 px on screen whatever the size.
void paintIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);

// A scroll area without a frame and with a thin rounded scroll bar in the line colour.
QString scrollAreaStyleSheet();

// Fills a card: white, 1 px line outline, one soft shadow below.
void paintCard(QPainter& painter, const QRectF& box, int radius = kCardRadius);

}  // namespace tocko::ui::theme
