// The colour roles of the toolkit's pop-ups: lists, entry fields and message windows.
#pragma once
#include "platform/toolkit/window.h"

struct ColorSet {
  ColorPair text;          // window interior, items, messages
  ColorPair selected;      // the highlighted item (the bar)
  ColorPair altText;       // an alternate item
  ColorPair altSelected;   // a highlighted alternate item
  ColorPair frame;
  ColorPair header;        // a header given by the caller
  ColorPair liveHeader;    // a header that its owner keeps up to date
  ColorPair shadow;
  ColorPair scrollTrack;
  ColorPair scrollSlider;
  ColorPair scrollArrows;
  ColorPair promptText;    // the text in front of an entry field
  ColorPair fieldEdit;     // an entry field while it is edited
  ColorPair fieldControl;  // control characters inside an entry field
  ColorPair pointer;       // the mouse pointer

  // The roles a plain window takes from the set.
  constexpr WindowColors Window() const { return WindowColors{text, frame, header, shadow}; }
};
