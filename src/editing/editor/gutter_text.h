#pragma once
#include <QString>

// The text the gutter shows for a 1-based line number. With mod5 on, only
// line 1 and multiples of 5 show their number; every other line shows "•".
QString GutterText(int line, bool mod5);
