/*
 * Lists the numbered choices offered for an edition, and reads and writes the defaults remembered
 * for it. Output "D" takes its entries from SysContextes in the company database, any other output
 * from Param in the parameter database. The defaults are ini values in one section, with a key per
 * edition, so a reader and its writer must use the same prefix. The number and output can also be
 * saved into a record supplied by the caller.
 */
#include "print/parametresedition.h"

#include "core/ini.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

namespace print {

namespace {
    // The label starts with a space: 3 and "Standard" give " 3. Standard".
    QString entreeEdition(int numero, const QString& nom)
    {
        return QLatin1Char(' ') + QString::number(numero) + QStringLiteral(". ") + nom;
    }

    // The prefixes hold accented letters, so they are decoded as UTF-8; another decoding would
    // produce a different key and miss the stored value.
    QString cleEdition(const char* prefixe, const QString& edition)
    {
        return QString::fromUtf8(prefixe) + edition;
    }

    // Appends to the list, so entries added before an error are kept. The edition must be spelt
    // exactly as stored, because the comparison is case-sensitive.
    void contextes(const QString& edition, QList<EntreeParametrage>& e)
    {
        dao::Database& db = core::base().DbDossier;
        if (db.isNothing()) return;
        try {
            dao::Recordset rs = core::OuvreRecordsetTable(
                db, QStringLiteral("SysContextes"), dao::dbOpenTable, QStringLiteral("TypeId"));
            if (core::ChercheCle(rs, QStringLiteral(">="), { vb::Variant(edition) })) {
                while (!rs.Eof() && vb::CStr(core::ValeurChamp(rs, QStringLiteral("Type"))) == edition) {
                    const int n = vb::CInt(core::ValeurChamp(rs, QStringLiteral("ID")));
                    e << EntreeParametrage {
                        entreeEdition(n, vb::CStr(core::ValeurChamp(rs, QStringLiteral("Nom")))), n
                    };
                    rs.MoveNext();
                }
            }
            core::FermeRecordset(rs);
        } catch (const vb::Erreur&) {
            // A company whose screen edition never saved a context has no such table.
        }
    }

    // Has no catch of its own, unlike contextes: an error on the table Param reaches the caller.
    void parametrages(const QString& edition, QList<EntreeParametrage>& e)
    {
        dao::Database& db = core::base().DbParam;
        if (db.isNothing()) return;
        dao::Recordset rs = core::OuvreRecordsetTable(
            db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
        // Only the first field of the index is given, so the search aims at the code's first
        // record whatever its number. The loop then ends at the first other code.
        if (core::ChercheCle(rs, QStringLiteral(">="), { vb::Variant(edition) })) {
            while (!rs.Eof() && vb::CStr(core::ValeurChamp(rs, QStringLiteral("TypParam"))) == edition) {
                const int n = vb::CInt(core::ValeurChamp(rs, QStringLiteral("NumParam")));
                e << EntreeParametrage {
                    entreeEdition(n, vb::CStr(core::ValeurChamp(rs, QStringLiteral("NomParam")))), n
                };
                rs.MoveNext();
            }
        }
        core::FermeRecordset(rs);
    }
} // namespace

// The output is compared trimmed and in upper case, so " d" counts as "D". That list always has at
// least entry 0, while the other may be empty.
QList<EntreeParametrage> EntreesParametrage(const QString& edition, const QString& sortie)
{
    QList<EntreeParametrage> e;
    if (sortie.trimmed().toUpper() == QLatin1String("D")) {
        e << EntreeParametrage { entreeEdition(0, QStringLiteral("<Nouveau contexte>")), 0 };
        contextes(edition, e);
    } else
        parametrages(edition, e);
    return e;
}

int ParametrageDefautPoste(const QString& edition)
{
    return static_cast<int>(core::ValNum(
        vb::Variant(core::LitIniAux(core::SectionPoste(), cleEdition("ParamDéfaut_", edition)))));
}

// Normalised on reading because MemoriseDefautsPoste writes the output as received.
QString SortieDefautPoste(const QString& edition)
{
    return core::LitIniAux(core::SectionPoste(), cleEdition("SortieDéfaut_", edition)).trimmed().toUpper();
}

int OptionDefautPoste(const QString& edition)
{
    return static_cast<int>(core::ValNum(
        vb::Variant(core::LitIniAux(core::SectionPoste(), cleEdition("ChkOptDéfaut_", edition)))));
}

void MemoriseDefautsPoste(const QString& edition, int numero, const QString& sortie)
{
    core::EcritIniAux(
        core::SectionPoste(), cleEdition("ParamDéfaut_", edition), vb::Variant(QString::number(numero)));
    core::EcritIniAux(core::SectionPoste(), cleEdition("SortieDéfaut_", edition), vb::Variant(sortie));
}

void MemoriseOptionPoste(const QString& edition, int valeur)
{
    core::EcritIniAux(
        core::SectionPoste(), cleEdition("ChkOptDéfaut_", edition), vb::Variant(QString::number(valeur)));
}

// The view must stand on the record to change. The update comes after the catch, so the number is
// saved even when the output field cannot be set.
void MemoriseDefautsVue(dao::Recordset& vue, int numero, const QString& sortie)
{
    vue.Edit();
    vue(QStringLiteral("ParamNum")) = vb::Variant(numero);
    try {
        vue(QStringLiteral("ModeSortie")) = vb::Variant(sortie);
    } catch (const vb::Erreur&) {
        // A view whose record has no output kept keeps only its number.
    }
    core::MajEnregistrement(vue);
}

} // namespace print
