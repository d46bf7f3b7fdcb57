#pragma once

// MIME type of a property row dragged between the board's grids. The payload is
// "<source grid number>\n<item rowid>\n<process id>\n<process token>\n<calculation path>".
inline constexpr auto PropertyRowMimeType = "application/x-dolmira-property-row";
