#pragma once

#include <QString>

// Checks a template as the Word engine reads one, so that no office is handed one it would
// choke on: a WordprocessingML package within the bounds on its parts and sizes, its XML
// parts well-formed text that declares no document type, and a main part with a body. Throws
// DolmiraError "The document «…» cannot be used: <reason>" in the interface language.
void CheckWordTemplate(const QString &path);
