/*
 * Moves the VAT settings between the company's DefSte row and a ParametresTVA, and answers
 * questions about the rubrics held in EnteteRubrique. Reading and saving walk the same table of
 * field names, so both cover the same texts, while the FlEnc switch is handled apart as a boolean.
 * The rubric functions share the "code - label" form: one builds the entries, another takes the
 * code back out of one.
 */
#include "vat/parametrestva.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "session/rensgen.h"
#include "vat/ecriture.h"
#include "vat/rubriques.h"

namespace vat {

namespace {

    const QString kDefSte = QStringLiteral("DefSte");

    struct ChampTexte
    {
        const char* nom;
        QString ParametresTVA::*membre;
    };
    // A text setting added here is both read and saved; each name must be a field of DefSte, since
    // it is used as such in both directions.
    const ChampTexte kTextes[] = {
        { "NomTresor", &ParametresTVA::nomTresor },
        { "AdresseTresor", &ParametresTVA::adresseTresor },
        { "AdresseTresorSuite", &ParametresTVA::adresseTresorSuite },
        { "CptTresor", &ParametresTVA::cptTresor },
        { "VilleTresor", &ParametresTVA::villeTresor },
        { "RecetteTresor", &ParametresTVA::recetteTresor },
        { "DossierTresor", &ParametresTVA::dossierTresor },
        { "Regime", &ParametresTVA::regime },
        { "CleTresor", &ParametresTVA::cleTresor },
        { "CDITresor", &ParametresTVA::cdiTresor },
        { "InspTresor", &ParametresTVA::inspTresor },
    };

} // namespace

ParametresTVA LitParametresTVA()
{
    ParametresTVA p;
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, kDefSte, dao::dbOpenTable);
    if (!core::EstVideDebut(rs)) {
        p.flEnc = core::ValNum(core::ValeurChamp(rs, QStringLiteral("FlEnc"))) != 0;
        for (const ChampTexte& c : kTextes)
            p.*c.membre = vb::CStr(core::ValeurChamp(rs, QString::fromLatin1(c.nom)));
    }
    core::FermeRecordset(rs);
    return p;
}

bool EnregistreParametresTVA(const ParametresTVA& p)
{
    // The result of the lambda tells whether the row was written; the recordset is closed before
    // either return.
    const bool ecrit = EcritEnTransaction(QStringLiteral("Paramétrage TVA (SAVE)"), [&] {
        dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, kDefSte, dao::dbOpenTable);
        if (core::EstVideDebut(rs)) {
            core::FermeRecordset(rs);
            return false;
        }
        rs.Edit();
        rs(QStringLiteral("FlEnc")).setValue(vb::Variant(p.flEnc));
        for (const ChampTexte& c : kTextes)
            rs(QString::fromLatin1(c.nom)).setValue(vb::Variant(p.*c.membre));
        const bool ok = core::MajEnregistrement(rs) == core::StatutOk;
        core::FermeRecordset(rs);
        return ok;
    });
    // The session follows only a successful write, so a failed save leaves it agreeing with the
    // stored row.
    if (ecrit) session::etatSociete().FlEnc = p.flEnc;
    return ecrit;
}

QStringList RubriquesTVAVisibles()
{
    QStringList entrees;
    // The index gives the walk its order, and with it the order of the list.
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EnteteRubrique"),
        dao::dbOpenTable, QStringLiteral("CodeRubrique"));
    if (!core::EstVideDebut(rs))
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (core::ValNum(core::ValeurChamp(rs, QStringLiteral("Visible"))) != 0)
                entrees << vb::CStr(core::ValeurChamp(rs, QStringLiteral("CodeRubrique"))) + QStringLiteral(" - ")
                        + vb::CStr(core::ValeurChamp(rs, QStringLiteral("Libelle")));
    core::FermeRecordset(rs);
    return entrees;
}

QString CodeEntreeRubrique(const QString& entree)
{
    // The first separator counts, so a label may hold another: "08 - Ventes - France" gives "08".
    // A code containing " - " would be cut short.
    const int tiret = entree.indexOf(QStringLiteral(" - "));
    return tiret < 0 ? QString() : entree.left(tiret).trimmed();
}

bool RubriqueAvecRacines(const QString& code)
{
    if (code.isEmpty()) return false;
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EnteteRubrique"),
        dao::dbOpenTable, QStringLiteral("CodeRubrique"));
    bool avec = false;
    // The seek relies on the index chosen at opening, and its values must follow the key's order,
    // form then code. The test for an empty table comes first, so no seek is tried there.
    if (!core::EstVideDebut(rs) && core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(ImprimeCA3), vb::Variant(code) }))
        avec = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Type"))).trimmed() == QLatin1String("V");
    core::FermeRecordset(rs);
    return avec;
}

} // namespace vat
