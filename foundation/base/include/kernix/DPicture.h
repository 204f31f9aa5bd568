#pragma once

// Input pictures: patterns that say which characters a typed text may hold at
// each place (codes, serial numbers, postal codes). DPicture tells whether a
// finished input matches; DPictureInput whether the input typed so far can still
// become a match, turning letters into capitals and putting in the picture's
// fixed characters on the way, and optionally filling in the fixed characters
// that come next.
//
// Picture elements: # a figure; ? a letter; & a letter made capital; @ any
// character; ! any character made capital; ;x the character x itself; *n then an
// element: that element exactly n times; * then an element: any number of times;
// [ ... ] an optional group; { ... } a group; , separates alternatives; any other
// character is a fixed character that matches itself in either case or a blank
// and replaces what was typed. A picture that ends with ';' or with a '*' not
// after ';', or whose brackets do not balance, is invalid.

#include <kernix/kernix_export.h>

#include <QString>

// True when the picture is empty or the input matches it completely or is empty.
KERNIX_EXPORT bool DPicture(QString& input, const QString& picture);
// True when the picture is empty or the input can still match (or does). With
// fill, the fixed characters that follow where the input ends are appended.
KERNIX_EXPORT bool DPictureInput(QString& input, const QString& picture, int fill);
