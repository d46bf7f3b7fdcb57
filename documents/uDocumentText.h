#pragma once

#include <QString>

// A user's text (a name, an address, a description, a detail) as every document takes it:
// the Word and Writer documents and the division report all get it through this one
// function, so that they say the same.
//
// - Control characters an office document cannot hold (U+0000 to U+001F but the tab, and
//   U+007F) are removed; Writer drops a whole cell for one of them, and U+0007 ends it.
// - Line and page breaks (CR, LF, vertical tab, form feed, U+0085, U+2028, U+2029) become one
//   blank: where lines part is the document's choice (a line per item, a cell per value),
//   and each office would break the text in another way.
// - The bidirectional controls (embeddings, overrides, isolates, the left-to-right,
//   right-to-left and Arabic letter marks) are removed: they would reorder what follows the
//   text in the document ("100 RUB" reading "BUR 001").
// - Non-characters U+FFFE and U+FFFF are removed, and a lone surrogate becomes U+FFFD.
QString DocumentText(QString text);
