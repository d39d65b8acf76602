/*
 * Reads the workstation's default output and parameter set for an edition, and relays progress and
 * fax calls to the objects the caller has registered. Those objects are held as plain pointers in
 * etat(), not owned here, and may be null: progress is then not shown and fax preparation counts
 * as successful.
 */
#include "print/defauts.h"

#include "core/ini.h"
#include "core/modbase.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "print/etat.h"

#include <algorithm>

namespace print {

namespace {
    PanneauProgression*& panneau() { return etat().Progression; }
    ServicesLotFax*& servicesFax() { return etat().LotFax; }

    // The first parameter set stored for the edition; 0 when none.
    int premierParametrage(const QString& code)
    {
        dao::Database& db = core::base().DbParam;
        if (db.isNothing()) return 0;
        try {
            dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
            int numero = 0;
            // The search lands on the first key at or after (code, 0), which may belong to the
            // next edition, hence the check of the type. With sets 3 and 7 stored the result is 3.
            if (core::ChercheCle(rs, QStringLiteral(">="), { vb::Variant(code), vb::Variant(0) })
                && vb::CStr(rs(QStringLiteral("TypParam")).Value()).compare(code, Qt::CaseInsensitive) == 0)
                numero = int(vb::CLng(rs(QStringLiteral("NumParam")).Value()));
            rs.Close();
            return numero;
        } catch (const vb::Erreur&) {
            return 0;
        }
    }
} // namespace

QString CleSortieDefaut(const QString& code)
{
    return QStringLiteral("SortieDéfaut_") + code;
}

QString CleParamDefaut(const QString& code)
{
    return QStringLiteral("ParamDéfaut_") + code;
}

QString SortieDefaut(const QString& code)
{
    const QString s = core::LitIniAux(core::SectionPoste(), CleSortieDefaut(code));
    return s.isEmpty() ? QStringLiteral("E") : s;
}

int ParamDefaut(const QString& code, const QString& sortie)
{
    const int numero = int(vb::Val(core::LitIniAux(core::SectionPoste(), CleParamDefaut(code))));
    // Zero stands for no choice, also when the key is missing. For "D" it is returned as it is,
    // without looking for a stored set.
    if (numero != 0 || sortie.trimmed().toUpper() == QLatin1String("D")) return numero;
    return premierParametrage(code);
}

void AfficheProgression(int& pourcent)
{
    Etat& e = etat();
    // Leaves before the clamp, so on this output the caller's percent is not changed; elsewhere
    // 130 comes back as 100 even without a panel.
    if (e.Travail.ModeSortie == QLatin1String("E")) return;
    pourcent = std::clamp(pourcent, 0, 100);
    PanneauProgression* p = panneau();
    if (!p) return;
    if (!e.ProgressionOuverte) {
        p->Ouvre();
        e.ProgressionOuverte = true;
    }
    p->Montre(pourcent);
}

void FixePanneauProgression(PanneauProgression* p)
{
    panneau() = p;
    // Makes the next progress call open the new panel.
    etat().ProgressionOuverte = false;
}

void FixeServicesLotFax(ServicesLotFax* s)
{
    servicesFax() = s;
}

void DebutLotFax()
{
    Etat& e = etat();
    // Set even when the preparation fails; LotFaxPret holds that result.
    e.FaxParAppelant = true;
    e.LotFaxPret = PrepareImprimanteFax();
}

void FinLotFax()
{
    Etat& e = etat();
    e.FaxParAppelant = false;
    if (ServicesLotFax* s = servicesFax()) s->FinFax();
}

bool PrepareImprimanteFax()
{
    ServicesLotFax* s = servicesFax();
    return !s || s->PrepareImprimanteFax();
}

void FinImprimanteFax()
{
    if (ServicesLotFax* s = servicesFax()) s->FinFax();
}

bool LotFaxEnCours()
{
    return etat().FaxParAppelant;
}

} // namespace print
