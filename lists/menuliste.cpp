/*
 * Holds the list window's menu as flat data and adapts it to the list and column it opens on,
 * along with a few small settings helpers. ElementsMenuListe builds the entries as loaded, then
 * PrepareMenuListe changes that same list in place, finding entries by their id text. The other
 * functions stand apart from the menu: they turn typed text, registry text or settings into
 * checked values and fall back to a default, or to 0, when the input cannot be used. The font goes
 * through the settings file on each read and write, so nothing is cached here.
 */
#include "lists/menuliste.h"

#include "core/ini.h"
#include "core/registre.h"
#include "core/valeurs.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace lists {

namespace {

    // Where the list font is kept: one place, the workstation's own section of the data
    // folder's settings, read and written alike.
    QString sectionPolice()
    {
        return core::SectionPoste();
    }

    // An id that matches no entry changes nothing and raises no error, so an id spelled
    // differently from the one in ElementsMenuListe goes unnoticed.
    void montre(QList<ElementMenuListe>& elements, const QString& id, bool visible)
    {
        for (ElementMenuListe& e : elements)
            if (e.id == id) e.visible = visible;
    }

} // namespace

// The tree is flat: an entry's third value is the id of its parent, empty at the top level, and
// each parent stands before its children. Separators have an empty id, so a lookup by id cannot
// reach them and they keep the visibility given here. The optional fourth value is that
// visibility: the first separator and PM_EXP_EXTERNE start hidden.
QList<ElementMenuListe> ElementsMenuListe()
{
    return {
        { {}, QStringLiteral("-"), {}, false },
        { QStringLiteral("PM_GESTIONVUES"), QStringLiteral("Gestion des vues         Ctrl"), {} },
        { {}, QStringLiteral("-"), {} },
        { QStringLiteral("PM_SEL_ALL"), QStringLiteral("Tout sélectionner"), {} },
        { QStringLiteral("PM_SEL_INVERT"), QStringLiteral("Inverser la sélection"), {} },
        { QStringLiteral("PM_SEL_CANCEL"), QStringLiteral("Annuler la sélection"), {} },
        { {}, QStringLiteral("-"), {} },
        { QStringLiteral("PM_PRESENTATION"), QStringLiteral("Présentation"), {} },
        { QStringLiteral("PM_TITRE"), QStringLiteral("Titre"), QStringLiteral("PM_PRESENTATION") },
        { QStringLiteral("PM_FORMAT"), QStringLiteral("Format"), QStringLiteral("PM_PRESENTATION") },
        { QStringLiteral("PM_COLFIXE"), QStringLiteral("Colonne fixe"), QStringLiteral("PM_PRESENTATION") },
        { QStringLiteral("PM_COULEURS"), QStringLiteral("Couleurs conditionnelles"),
            QStringLiteral("PM_PRESENTATION") },
        { QStringLiteral("PM_HAUTEURLIGNE"), QStringLiteral("Hauteur de ligne"),
            QStringLiteral("PM_PRESENTATION") },
        { QStringLiteral("PM_TOTALISABLE"), QStringLiteral("Totalisable"),
            QStringLiteral("PM_PRESENTATION") },
        { {}, QStringLiteral("-"), QStringLiteral("PM_PRESENTATION") },
        { QStringLiteral("PM_FONTE"), QStringLiteral("Police"), QStringLiteral("PM_PRESENTATION") },
        { QStringLiteral("PM_EXPORT"), QStringLiteral("Export"), {} },
        { QStringLiteral("PM_EXP_CLIPBOARD"), QStringLiteral("Presse-papiers"), QStringLiteral("PM_EXPORT") },
        { QStringLiteral("PM_EXP_ASCII"), QStringLiteral("Ascii standard"), QStringLiteral("PM_EXPORT") },
        { QStringLiteral("PM_EXP_ASCIIDEL"), QStringLiteral("Ascii délimité"), QStringLiteral("PM_EXPORT") },
        { QStringLiteral("PM_EXP_ACCESS97"), QStringLiteral("Access 97"), QStringLiteral("PM_EXPORT") },
        { QStringLiteral("PM_EXCEL"), QStringLiteral("Excel"), QStringLiteral("PM_EXPORT") },
        { QStringLiteral("PM_EXP_EXCELSTD"), QStringLiteral("Excel Standard"), QStringLiteral("PM_EXCEL") },
        { QStringLiteral("PM_EXP_EXCEL5"), QStringLiteral("Excel 5"), QStringLiteral("PM_EXCEL") },
        { QStringLiteral("PM_EXP_EXCEL97"), QStringLiteral("Excel 97"), QStringLiteral("PM_EXCEL") },
        { QStringLiteral("PM_EXP_EXTERNE"), QStringLiteral("Externe"), QStringLiteral("PM_EXPORT"), false },
        { {}, QStringLiteral("-"), {} },
        { QStringLiteral("PM_PRINT"), QStringLiteral("Imprimer la liste"), {} },
        { QStringLiteral("PM_EDT_DYNAMIQUE"), QStringLiteral("Edition Dynamique"), {} },
    };
}

// A value of exactly 30 characters is shown whole; one of 31 keeps its first 30 followed by "...".
// Only the caption is cut, the caller's value is left as it is.
QString LegendeFiltreSur(const QString& titre, const QString& valeur)
{
    constexpr int kMax = 30;
    const QString v = valeur.size() > kMax ? valeur.left(kMax) + QStringLiteral("...") : valeur;
    return QStringLiteral("Filtrer sur ") + titre + QStringLiteral(" = '") + v + u'\'';
}

// Expects a fresh list from ElementsMenuListe: visibility and ticks are set anew on each call, but
// the filter entries at the end are appended, so a second call on the same list would add them
// twice.
void PrepareMenuListe(QList<ElementMenuListe>& elements, const ContexteMenuListe& c)
{
    for (const char* id : { "PM_SEL_ALL", "PM_SEL_INVERT", "PM_SEL_CANCEL" })
        montre(elements, QString::fromLatin1(id), c.multiSelect);
    montre(elements, QStringLiteral("PM_GESTIONVUES"), c.aDesVues);
    const bool colonne = c.colonne >= 0;
    montre(elements, QStringLiteral("PM_TITRE"), colonne);
    montre(elements, QStringLiteral("PM_COLFIXE"), colonne);
    // The tick also needs a column, so it is cleared when the menu opens outside one, whatever
    // colonneFixe holds.
    for (ElementMenuListe& e : elements)
        if (e.id == QLatin1String("PM_COLFIXE")) e.coche = colonne && c.colonneFixe;
    montre(elements, QStringLiteral("PM_FORMAT"), colonne && c.formatColonne != QLatin1String("{RTF}"));
    montre(elements, QStringLiteral("PM_TOTALISABLE"), colonne && c.colonneNumerique);
    for (const char* id : { "PM_EXP_EXCELSTD", "PM_EXP_EXCEL5", "PM_EXP_EXCEL97" })
        montre(elements, QString::fromLatin1(id), c.versionExcel > 0);
    montre(elements, QStringLiteral("PM_EXP_EXTERNE"), c.externe);
    if (colonne && c.surCellule && c.formatColonne != QLatin1String("{RTF}")) {
        elements.append({ QStringLiteral("sep_filter"), QStringLiteral("-"), {} });
        elements.append({ QStringLiteral("filter"), LegendeFiltreSur(c.titreColonne, c.valeurCellule), {} });
    }
}

// An empty answer means there is no message for that id.
QString CommandeNonDisponible(const QString& id)
{
    if (id == QLatin1String("PM_EXP_EXTERNE"))
        return QStringLiteral("i#L'export externe n'est pas disponible.");
    return {};
}

int VersionExcelDe(const QString& versionCourante)
{
    QString v = versionCourante.trimmed();
    const QString prefixe = QStringLiteral("EXCEL.APPLICATION.");
    // The prefix is compared in upper case, so its case in the registry does not matter.
    // "Excel.Application.12" leaves "12", and a text without the prefix is read as a number
    // directly.
    if (v.toUpper().startsWith(prefixe)) v = v.mid(prefixe.size());
    if (v.trimmed().isEmpty()) v = QStringLiteral("0");
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    // Numbers outside the signed 16-bit range count as unreadable: "40000" gives 0.
    return ok && n >= -32768 && n <= 32767 ? n : 0;
}

int VersionExcel()
{
    const int installee = VersionExcelDe(
        core::LitRegistre(core::HKEY_CLASSES_ROOT, QStringLiteral("Excel.Application\\CurVer"), QString()));
    // The result is always above zero, because 0 or a negative version falls back to 12.
    return installee > 0 ? installee : 12;
}

PoliceListe LitPoliceListe()
{
    PoliceListe p;
    const QString nom = core::LitIni(sectionPolice(), QStringLiteral("FontName")).trimmed();
    // The name decides whether a font was stored: without one, the size and style settings are not
    // even read.
    if (nom.isEmpty()) return p;
    p.nom = nom;
    const double taille
        = core::ValNum(vb::Variant(core::LitIni(sectionPolice(), QStringLiteral("FontSize"))));
    // A zero or negative size keeps the default of 8.
    if (taille > 0) p.taille = taille;
    p.gras = core::ValNum(vb::Variant(core::LitIni(sectionPolice(), QStringLiteral("FontBold")))) != 0;
    p.italique = core::ValNum(vb::Variant(core::LitIni(sectionPolice(), QStringLiteral("FontItalic")))) != 0;
    return p;
}

// Booleans are written as -1 and 0, the Visual Basic convention; LitPoliceListe takes any non-zero
// number as true.
void EcritPoliceListe(const PoliceListe& p)
{
    core::EcritIni(sectionPolice(), QStringLiteral("FontName"), vb::Variant(p.nom));
    core::EcritIni(sectionPolice(), QStringLiteral("FontSize"), vb::Variant(vb::CStr(vb::Variant(p.taille))));
    core::EcritIni(sectionPolice(), QStringLiteral("FontBold"), vb::Variant(p.gras ? -1 : 0));
    core::EcritIni(sectionPolice(), QStringLiteral("FontItalic"), vb::Variant(p.italique ? -1 : 0));
}

int LignesParEnregistrementSaisies(const QString& saisie)
{
    bool ok = false;
    const int n = saisie.trimmed().toInt(&ok);
    // Zero stands for a refused entry, which cannot be confused with a valid one since the range
    // starts at 1: " 5 " gives 5, while "21", "2.5" and a blank give 0.
    return ok && n >= 1 && n <= 20 ? n : 0;
}

QString PeriodeStat::libelle() const
{
    // An empty or null date becomes blank text instead of being formatted, so the label keeps its
    // wording with a gap in place of that date.
    const auto date = [](const vb::Variant& d) {
        return d.isEmpty() || d.isNull() ? QString() : vb::Format(d, QStringLiteral("dd/mm/yy"));
    };
    return QStringLiteral(" Période de référence du ") + date(debut) + QStringLiteral(" au ") + date(fin)
        + QStringLiteral(" ");
}

} // namespace lists
