/*
 * Turns exchange XML files into HTML through XSL. Three sheets are held as constants, and each
 * public transform only pairs its file with one of them; the shared work is in one helper. That
 * helper checks and reads the XML, takes the caller's sheet file if there is one and the built-in
 * sheet otherwise, decodes the bytes to text and runs the transform, a second time if the first
 * buffer was too small. Failures to read are raised as VB errors, so an ordinary return means that
 * both texts were read.
 */
#include "exchange/feuillesecx.h"

#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/xml/xslt.h"

#include <QFile>
#include <QFileInfo>

namespace exchange {

namespace {

    // What a preview reads at most: beyond it the file is refused rather than held in memory.
    constexpr qint64 kTailleMax = 64LL * 1024 * 1024;

    // Data comes from attributes here. Each JOURNAL gives a title and a table of headings, then
    // each PIECE gives a table of its own, so the columns line up only because both templates
    // repeat the same widths (six of 10% and one of 40%); change them together. A LIGNE takes its
    // currency from its parent through ../@DEVISE. SENS 1 fills the debit and -1 the credit, the
    // other side showing 0: SENS -1 with MONTANTREF 75 gives 0 and 75. Any other SENS shows 0 on
    // both sides.
    const QString kFeuilleECX = QStringLiteral(R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns="http://www.w3.org/TR/REC-html40">
<xsl:output method="html" encoding="ISO-8859-1"/>
<xsl:template match="/">
<html><head><link rel="stylesheet" type="text/css" href="ecrx.css"/></head>
<body><xsl:apply-templates select="//JOURNAL"/></body></html>
</xsl:template>
<xsl:template match="JOURNAL">
<p class="journal"><font face="Verdana" size="2" color="#0080C0"><b>JOURNAL :<xsl:value-of select="@CODE"/><xsl:text> </xsl:text><xsl:value-of select="@NOM"/></b></font></p>
<table border="1" cellpadding="0" cellspacing="0" width="100%" bordercolor="#0080C0" bordercolordark="#006595" bordercolorlight="#A6E2FF">
<tr>
<td width="10%" align="center" bgcolor="#0080C0"><font face="Tahoma" size="2" color="#FFFFFF"><b>REFERENCE</b></font></td>
<td width="10%" align="center" bgcolor="#0080C0"><font face="Tahoma" size="2" color="#FFFFFF"><b>COMPTE</b></font></td>
<td width="10%" align="center" bgcolor="#0080C0"><font face="Tahoma" size="2" color="#FFFFFF"><b>DATE</b></font></td>
<td width="10%" align="center" bgcolor="#0080C0"><font face="Tahoma" size="2" color="#FFFFFF"><b>DEVISE</b></font></td>
<td width="40%" bgcolor="#0080C0"><font face="Tahoma" size="2" color="#FFFFFF"><b>LIBELLE</b></font></td>
<td width="10%" align="center" bgcolor="#0080C0"><font face="Tahoma" size="2" color="#FFFFFF"><b>DEBIT</b></font></td>
<td width="10%" align="center" bgcolor="#0080C0"><font face="Tahoma" size="2" color="#FFFFFF"><b>CREDIT</b></font></td>
</tr>
</table>
<xsl:apply-templates select="PIECE"/>
</xsl:template>
<xsl:template match="PIECE">
<table border="1" cellpadding="0" cellspacing="1" width="100%" bordercolor="#A6E2FF">
<xsl:apply-templates select="LIGNE"/>
<tr><td colspan="7" height="5" bgcolor="#0080C0"></td></tr>
</table>
</xsl:template>
<xsl:template match="LIGNE">
<tr>
<td width="10%" bgcolor="#FFFFFF"><font face="Verdana" size="1" color="#000000"><xsl:choose><xsl:when test="string(@REFERENCE)=''"><xsl:text disable-output-escaping="yes">&amp;nbsp;</xsl:text></xsl:when><xsl:otherwise><xsl:value-of select="@REFERENCE"/></xsl:otherwise></xsl:choose></font></td>
<td width="10%" bgcolor="#FFFFFF"><font face="Verdana" size="1" color="#000000"><xsl:value-of select="@COMPTE"/></font></td>
<td width="10%" bgcolor="#FFFFFF"><font face="Verdana" size="1" color="#000000"><xsl:value-of select="@DATEECR"/></font></td>
<td width="10%" bgcolor="#FFFFFF"><font face="Verdana" size="1" color="#000000"><xsl:value-of select="../@DEVISE"/></font></td>
<td width="40%" bgcolor="#FFFFFF"><font face="Verdana" size="1" color="#000000"><xsl:value-of select="@LIBMANU"/></font></td>
<td width="10%" align="right" bgcolor="#FFFFFF"><font face="Verdana" size="1" color="#000000"><xsl:choose><xsl:when test="normalize-space(@SENS)='1'"><xsl:value-of select="@MONTANTREF"/></xsl:when><xsl:otherwise>0</xsl:otherwise></xsl:choose></font></td>
<td width="10%" align="right" bgcolor="#FFFFFF"><font face="Verdana" size="1" color="#000000"><xsl:choose><xsl:when test="normalize-space(@SENS)='-1'"><xsl:value-of select="@MONTANTREF"/></xsl:when><xsl:otherwise>0</xsl:otherwise></xsl:choose></font></td>
</tr>
</xsl:template>
</xsl:stylesheet>
)");

    // The rejects report keeps its data in child elements, not in attributes: CODE under JOURNAL,
    // ID and VALEUR under ELEMENT. The ENTETE titles are output before all the journals, wherever
    // they stand in the document. Each ECRITURE gives a coloured band followed by one row per
    // ELEMENT, and an empty VALEUR is written as a non-breaking space so that its cell is not left
    // empty.
    const QString kFeuilleRejets = QStringLiteral(R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns="http://www.w3.org/TR/REC-html40">
<xsl:output method="html" encoding="ISO-8859-1"/>
<xsl:template match="/">
<html><head><link rel="stylesheet" type="text/css" href=""/></head>
<body><xsl:apply-templates select="//ENTETE"/><xsl:apply-templates select="//JOURNAL"/></body></html>
</xsl:template>
<xsl:template match="ENTETE">
<table cellpadding="0" cellspacing="0" height="40" border="0" width="100%" style="margin-bottom:10">
<tr><td width="2%" height="15" bgcolor="#4A5C91"></td>
<td width="98%" bgcolor="#4A5C91"><font face="Verdana" size="2" color="#FFFFFF"><b><xsl:value-of select="TITRE"/></b></font></td></tr>
</table>
</xsl:template>
<xsl:template match="JOURNAL">
<table cellpadding="0" cellspacing="0" width="100%">
<tr><td width="2%" height="15" bgcolor="buttonface"></td>
<td colspan="4" height="20" bgcolor="buttonface"><font face="Verdana" size="2" color="#000000"><b>JOURNAL :<xsl:value-of select="CODE"/></b></font></td></tr>
<xsl:apply-templates select="ECRITURE"/>
</table>
</xsl:template>
<xsl:template match="ECRITURE">
<tr><td width="2%" height="15" bgcolor="#BAD7FD"></td>
<td colspan="3" width="96%" bgcolor="#BAD7FD"><font face="Verdana" size="1" color="#FFFFFF"><b>Ecriture rejetée</b></font></td></tr>
<xsl:apply-templates select="ELEMENT"/>
</xsl:template>
<xsl:template match="ELEMENT">
<tr><td colspan="2" width="4%"></td>
<td width="10%" style="margin-left:1cm"><font face="Verdana" size="1" color="#000000"><b><xsl:value-of select="ID"/></b></font></td>
<td width="86%"><font face="Verdana" size="1" color="#000000"><xsl:choose><xsl:when test="string(VALEUR)=''"><xsl:text disable-output-escaping="yes">&amp;nbsp;</xsl:text></xsl:when><xsl:otherwise><xsl:value-of select="VALEUR"/></xsl:otherwise></xsl:choose></font></td></tr>
</xsl:template>
</xsl:stylesheet>
)");

    // The information report of an import: the recordset document's rows as a two-column table
    // under its column names.
    const QString kFeuilleInfos = QStringLiteral(R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns="http://www.w3.org/TR/REC-html40">
<xsl:output method="html" encoding="ISO-8859-1"/>
<xsl:template match="/">
<html><head></head>
<body>
<table cellpadding="0" cellspacing="0" height="40" border="0" width="100%" style="margin-bottom:10">
<tr><td width="2%" height="15" bgcolor="#4A5C91"></td>
<td width="98%" bgcolor="#4A5C91"><font face="Verdana" size="2" color="#FFFFFF"><b>Informations sur le fichier</b></font></td></tr>
</table>
<table border="1" cellpadding="2" cellspacing="0" width="100%" bordercolor="#0080C0">
<tr><xsl:for-each select="//COLUMNS/COLUMN">
<td bgcolor="#0080C0"><font face="Tahoma" size="2" color="#FFFFFF"><b><xsl:value-of select="@NAME"/></b></font></td>
</xsl:for-each></tr>
<xsl:for-each select="//ROWS/ROW">
<tr><xsl:for-each select="C">
<td bgcolor="#FFFFFF"><font face="Verdana" size="2" color="#000000"><xsl:value-of select="."/></font></td>
</xsl:for-each></tr>
</xsl:for-each>
</table>
</body></html>
</xsl:template>
</xsl:stylesheet>
)");

    // The common path of the three transforms; `integree` is the sheet used when `fichierXsl` is
    // empty or does not name an existing file.
    QString transforme(const QString& fichierXml, const QString& fichierXsl, const QString& integree)
    {
        QFile xml(fichierXml);
        // The three checks give distinct errors and their order matters: a missing file must be
        // reported as not found before the attempt to open it would report an access error. The
        // size is tested before anything is read, so an oversized file never reaches memory.
        if (!xml.exists()) vb::leveErreur(vb::ErrFichierIntrouvable);
        if (xml.size() > kTailleMax) vb::leveErreur(vb::ErrMemoireInsuffisante);
        if (!xml.open(QIODevice::ReadOnly)) vb::leveErreur(vb::ErrAccesFichier);
        QString xsl = integree;
        // isFile() also turns away a folder of that name, which then leads to the built-in sheet
        // instead of an error.
        if (!fichierXsl.isEmpty() && QFileInfo(fichierXsl).isFile()) {
            QFile f(fichierXsl);
            // A sheet file that exists but is too large or cannot be opened is an error; there is
            // no silent return to the built-in sheet. Both causes give the access error, unlike an
            // oversized XML file, which gives the memory error.
            if (f.size() > kTailleMax || !f.open(QIODevice::ReadOnly)) vb::leveErreur(vb::ErrAccesFichier);
            xsl = QString::fromUtf8(f.readAll());
        }
        // The exchange files are written in Windows-1252; a document declaring no such encoding
        // (the recordset documents of the reports) is UTF-8.
        const QByteArray octets = xml.readAll();
        // The encoding name is looked for in the first 200 bytes only, in lower case so that
        // "ISO-8859-1" and "iso-8859-1" both match. A file declared ISO-8859-1 is also decoded as
        // Windows-1252, which has the same printable characters and adds others between 0x80 and
        // 0x9F: byte 0x80 becomes the euro sign.
        const QByteArray prologue = octets.left(200).toLower();
        const bool cp1252 = prologue.contains("windows-1252") || prologue.contains("iso-8859-1");
        const QString texte = cp1252 ? codepage::fromCp1252(octets) : QString::fromUtf8(octets);
        QString resultat;
        int longueur = qorxml::QorXSLTransformStrings(texte, xsl, resultat, 65536);
        // A negative result is taken as the size needed, with its sign reversed. If the first
        // call, with room for 65536, returns -90000, the second is made with 90000. A result of
        // zero or more is the length of the HTML and needs no second call.
        if (longueur < 0) longueur = qorxml::QorXSLTransformStrings(texte, xsl, resultat, -longueur);
        // Only the reported length is kept, so whatever the buffer holds after it does not reach
        // the caller.
        return resultat.left(longueur);
    }

} // namespace

// The reference is to a constant of this file and stays valid while the program runs, but it must
// not be used by the static initialisers of other files, which may run before the constant is
// built.
const QString& FeuilleECX() { return kFeuilleECX; }

const QString& FeuilleRejetsECX() { return kFeuilleRejets; }

QString TransformeECX(const QString& fichierXml, const QString& fichierXsl)
{
    return transforme(fichierXml, fichierXsl, kFeuilleECX);
}

QString TransformeInfosECX(const QString& fichierXml, const QString& fichierXsl)
{
    return transforme(fichierXml, fichierXsl, kFeuilleInfos);
}

QString TransformeRejetsECX(const QString& fichierXml, const QString& fichierXsl)
{
    return transforme(fichierXml, fichierXsl, kFeuilleRejets);
}

} // namespace exchange
