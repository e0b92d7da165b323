#pragma once
// A GVG list as text, made in memory for the benchmarks: `events` events of
// 20 frames at 30 fps over twenty reels, every other one a dissolve (an
// outgoing line and its event line). Past 9999 the numbers start again at
// 0001, as the reader takes them: each line of another number begins an event.

#include <string>

inline constexpr int kGvgListRate = 30;

std::string GvgListText(int events);
