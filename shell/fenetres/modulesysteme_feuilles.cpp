// The two style sheets of the form report. Both read the report document (FORMREPORT) and write
// one HTML page; the columns that the report leaves without values (keys, tooltips, linked
// fields) are there for the writer to fill in by hand.

#include "shell/fenetres/modulesysteme.h"

namespace shell {

namespace {

    // Both sheets splice this one fragment into their head, right after the title, so a change
    // here shows on both pages. It stands inside the style sheet's XML and must stay well formed:
    // a bare "<" or "&" in the CSS would keep both sheets from being parsed. The CSS braces are
    // harmless because they stand in element text, where XSLT does not read them as expressions.
    // The "case" class narrows the tick cells of the test sheet to 4% each.
    const char* const kStyle = R"xsl(<style type="text/css">
body { font-family: Tahoma, Verdana, sans-serif; font-size: 10pt; }
h1 { font-size: 14pt; color: #0080C0; }
h2 { font-size: 11pt; color: #FFFFFF; background-color: #0080C0; padding: 2px; }
table { border-collapse: collapse; width: 100%; }
th { background-color: #74B4F3; color: #FFFFFF; }
td, th { border: 1px solid #0080C0; padding: 2px; font-size: 9pt; }
td.case { width: 4%; }
</style>)xsl";

} // namespace

QString FeuilleFicheTest()
{
    // The XML declaration must be the very first characters of the text, so nothing, not even a
    // line break, may come between the opening parenthesis and it. Blanks are written as &#160;
    // because XML does not know the HTML name nbsp.
    return QString::fromUtf8(R"xsl(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes"/>
<xsl:template match="/FORMREPORT">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
<title>Fiche de test - <xsl:value-of select="FORMTYPE/CAPTION"/></title>
)xsl") + QString::fromUtf8(kStyle)
        + QString::fromUtf8(R"xsl(
</head>
<body>
<h1>FICHE DE TEST</h1>
<table width="100%" cellspacing="0">
<tr><td>Option du menu</td><td>&#160;</td></tr>
<tr><td>Date du test</td><td>&#160;</td></tr>
<tr><td>Développeur</td><td>&#160;</td></tr>
</table>
<h2>FICHE</h2>
<table width="100%" cellspacing="0">
<tr><th>Titre</th><th>Classe</th><th>Type</th><th>Retaillable</th></tr>
<tr>
<td><xsl:value-of select="FORMTYPE/CAPTION"/></td>
<td><xsl:value-of select="FORMTYPE/CLASSE"/></td>
<td><xsl:value-of select="FORMTYPE/TYPE"/></td>
<td><xsl:value-of select="FORMTYPE/SIZEABLE"/></td>
</tr>
</table>
<h2>WARNING</h2>
<ul>
<xsl:for-each select="VERIFS/*"><li><xsl:value-of select="."/></li></xsl:for-each>
</ul>
<h2>OBJETS DE LA FORME</h2>
<table width="100%" cellspacing="0">
<tr><th>Type</th><th>Nom</th><th>Racc.</th><th>Touches</th><th>Libellé</th>
<th>Esc.</th><th>Valid.</th><th>F2</th><th>Croix</th></tr>
<xsl:for-each select="CONTROLES//*[@NAME]">
<tr>
<td><xsl:choose>
<xsl:when test="@BOLD = 'TRUE'"><b><xsl:value-of select="@TYPE"/></b></xsl:when>
<xsl:otherwise><xsl:value-of select="@TYPE"/></xsl:otherwise>
</xsl:choose></td>
<td><xsl:value-of select="@NAME"/></td>
<td><xsl:value-of select="HOTCHAR"/>&#160;</td>
<td><xsl:value-of select="TOUCHES"/>&#160;</td>
<td><xsl:value-of select="CAPTION"/>&#160;</td>
<xsl:choose>
<xsl:when test="@STOCKVAL = 'TRUE'">
<td class="case">&#9744;</td><td class="case">&#9744;</td><td class="case">&#9744;</td><td class="case">&#9744;</td>
</xsl:when>
<xsl:otherwise><td colspan="4">&#160;</td></xsl:otherwise>
</xsl:choose>
</tr>
</xsl:for-each>
</table>
<h2>PARAMETRAGES D'EDITION</h2>
<p>Nombre de paramétrages d'édition imprimables depuis cette fiche :
<xsl:value-of select="count(EDTPARAMS/*)"/></p>
<ul>
<xsl:for-each select="EDTPARAMS/*"><li><xsl:value-of select="@NAME"/><xsl:value-of select="."/></li></xsl:for-each>
</ul>
<h2>VERIFICATION DE L'ORTHOGRAPHE</h2>
<ul>
<xsl:for-each select="CONTROLES//*[TOOLTIP != '']"><li><xsl:value-of select="TOOLTIP"/></li></xsl:for-each>
</ul>
<h2>PREFERENCES</h2>
<table width="100%" cellspacing="0">
<tr><th>Titre des préférences</th><th>Fonctionne</th></tr>
<tr><td>&#160;</td><td>&#160;</td></tr>
</table>
</body>
</html>
</xsl:template>
</xsl:stylesheet>
)xsl");
}

QString FeuilleFicheAide()
{
    // The tab page test writes its quotes as &quot; because the value contains an apostrophe and
    // the attribute itself is delimited by double quotes. The "elements" parameter must keep the
    // same name in the templates and in their calls, otherwise the tables would come out without
    // rows.
    return QString::fromUtf8(R"xsl(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes"/>
<xsl:template name="boutons">
<xsl:param name="elements"/>
<table width="100%" cellspacing="0">
<tr><th>Type</th><th>Libellé</th><th>Fonction du bouton</th><th>Fiche associée</th></tr>
<xsl:for-each select="$elements[@TYPE = 'Bouton']">
<tr><td><xsl:value-of select="@TYPE"/></td><td><xsl:value-of select="CAPTION"/>&#160;</td><td>&#160;</td><td>&#160;</td></tr>
</xsl:for-each>
</table>
</xsl:template>
<xsl:template name="champs">
<xsl:param name="elements"/>
<table width="100%" cellspacing="0">
<tr><th>Champ</th><th>Fct du champ</th><th>Fiche associée</th><th>Types car.</th><th>Taille max.</th>
<th>Champ cal.</th><th>Options impactantes</th><th>Options impactées</th>
<th>Conséquence modif. après val.</th><th>Conséquance suppr. après val.</th>
<th>Touches de fct rattachées</th><th>Action sur aspect interface</th><th>Nécessite un exemple</th></tr>
<xsl:for-each select="$elements[CHAMP != '']">
<tr><td><xsl:value-of select="CHAMP"/></td>
<td>&#160;</td><td>&#160;</td><td>&#160;</td><td>&#160;</td><td>&#160;</td><td>&#160;</td>
<td>&#160;</td><td>&#160;</td><td>&#160;</td><td>&#160;</td><td>&#160;</td><td>&#160;</td></tr>
</xsl:for-each>
</table>
</xsl:template>
<xsl:template match="/FORMREPORT">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
<title>FICHE <xsl:value-of select="FORMTYPE/CAPTION"/></title>
)xsl") + QString::fromUtf8(kStyle)
        + QString::fromUtf8(R"xsl(
</head>
<body>
<h1>FICHE <xsl:value-of select="FORMTYPE/CAPTION"/></h1>
<table width="100%" cellspacing="0">
<tr><td>Date du descriptif</td><td>&#160;</td></tr>
<tr><td>Nom développeur</td><td>&#160;</td></tr>
<tr><td>Signature</td><td>&#160;</td></tr>
</table>
<h2>BOUTONS</h2>
<xsl:call-template name="boutons"><xsl:with-param name="elements" select="CONTROLES/*"/></xsl:call-template>
<h2>CHAMPS LIES AUX DONNEES</h2>
<xsl:call-template name="champs"><xsl:with-param name="elements" select="CONTROLES/*"/></xsl:call-template>
<xsl:for-each select="CONTROLES//*[@TYPE = &quot;Feuille d'onglet&quot;]">
<h2>ONGLET <xsl:value-of select="CAPTION"/></h2>
<xsl:call-template name="boutons"><xsl:with-param name="elements" select="../*"/></xsl:call-template>
<xsl:call-template name="champs"><xsl:with-param name="elements" select="../*"/></xsl:call-template>
</xsl:for-each>
</body>
</html>
</xsl:template>
</xsl:stylesheet>
)xsl");
}

} // namespace shell
