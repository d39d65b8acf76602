#pragma once
// The XSL transform exports of QorXML30, on libxslt. A style sheet may read other local files
// (xsl:include, document()) but may neither write files nor reach the network.

#include "platform/xml/erreurxml.h"

#include <QString>

namespace qorxml {

// Transforms the XML file by the style sheet file and writes the result file, in the encoding the
// style sheet's xsl:output asks for (UTF-8 when it names none). The result file is replaced only
// once it is whole. Errors: 53/75 for the files read, ErreurXML for XML or a style sheet that
// cannot be read or a transform that fails, 75 when the result cannot be written.
void QorXSLTransform(const QString& xmlFile, const QString& xslFile, const QString& outFile);

// Transforms XML text by a style sheet text. The result goes into the first characters of the
// buffer, which is first made `size` characters long (padded with blanks) when it is shorter; the
// length of the result is returned. A result longer than `size` leaves the buffer as it was and
// returns minus its length. Errors as for QorXSLTransform.
int QorXSLTransformStrings(const QString& xml, const QString& xsl, QString& buffer, int size);

} // namespace qorxml
