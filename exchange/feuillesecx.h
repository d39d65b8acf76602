#pragma once
// The style sheets of the exchange previews and the transforms that use them: an ECX file, its
// information report and the rejects report of an import turned into HTML. A style-sheet file
// that exists is used; otherwise the sheet built into the program.

#include <QString>

namespace exchange {

// The built-in sheets (XSL 1.0): the ECX sheet, the information report's sheet and the rejects
// sheet.
const QString& FeuilleECX();
const QString& FeuilleRejetsECX();

// The HTML of the XML file transformed by the style-sheet file, or by the built-in sheet when
// that file does not exist. A VB error when the file cannot be read (53, 75, or over 64 MB: 7) or
// the transform fails.
QString TransformeECX(const QString& fichierXml, const QString& fichierXsl);
QString TransformeInfosECX(const QString& fichierXml, const QString& fichierXsl);
QString TransformeRejetsECX(const QString& fichierXml, const QString& fichierXsl);

} // namespace exchange
