#pragma once
// A company SOC1 whose database has every declared table, open as DbDossier with this
// workstation in the task registry and a second workstation (autre) on the same data folder;
// fiscal year N from 01/10/2007 to 30/09/2008, user "JEAN" logged in (the user journal is
// written). The screen answers boxes by script and lets a scripted sheet act at each DoEvents.
//
// A sheet window is a FicheScript: the window opener registered for its name attaches it to
// the host, and each pass of the host's waiting loop runs the next scripted step of the sheet.

#include "accounts/fiche.h"
#include "accounts/schema_comptes.h"
#include "core/ecranscript.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "lists/liste.h"
#include "lists/vues.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "server/serveur.h"
#include "session/commandes.h"
#include "session/societe.h"
#include "tests/company/fixture.h"
#include "tools/schema/structure.h"

#include <QDir>
#include <QVariant>
#include <deque>
#include <functional>

// A sheet window as its host sees it, acting by script.
class FicheScript : public accounts::FicheFenetre
{
public:
    bool IsLoad() const override { return charge; }
    void AfficheDonnees(int mode) override
    {
        modes << mode;
        if (hote) code = codeDeHote ? codeDeHote() : code;
    }
    QString CodeAffiche() const override { return code; }
    void RestaureCode() override { ++restaurations; }
    bool AttendPlanStandard() const override { return planStandard; }
    bool EstActive() const override { return active; }
    void Active() override
    {
        active = true;
        ++activations;
    }
    void Decharge() override
    {
        charge = false;
        ++dechargements;
        if (hote) {
            hote->indexBouton(accounts::BoutonQuitte);
            hote->AttacheFiche(nullptr);
        }
    }

    accounts::HoteFiche* hote = nullptr;
    bool charge = true;
    bool active = true;
    bool planStandard = false; // the standard chart open over a card without number
    QString code;
    std::function<QString()> codeDeHote;
    QList<int> modes;
    int restaurations = 0;
    int activations = 0;
    int dechargements = 0;
};

// The screen: scripted boxes, and at each DoEvents the next step of the sheets.
class EcranFiches : public core::EcranScript
{
public:
    void DoEvents() override
    {
        ++passages;
        if (!etapes.empty()) {
            auto etape = std::move(etapes.front());
            etapes.pop_front();
            etape();
        } else if (passages > 1000) {
            // A test that forgot to end its sheet: leave it rather than hang.
            if (secours) secours();
        }
    }
    std::deque<std::function<void()>> etapes;
    std::function<void()> secours;
    int passages = 0;
};

class SocieteComptes : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ecran.reset();
        auto e = std::make_unique<EcranFiches>();
        ecranFiches = e.get();
        ecran = std::move(e);
        vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
        core::schema::Registre r;
        structure::declareTout(r);
        QDir(donnees()).mkpath(QStringLiteral("SOC1"));
        core::schema::CreeBase(base(), *r.base(core::schema::BaseDossier));
        core::dossier().RepDossier = donneesWin() + QStringLiteral("SOC1\\");
        core::dossier().FichierIniSte = core::dossier().RepDossier + QStringLiteral("Ste.ini");
        core::base().DbDossier = dao::DBEngine().OpenDatabase(base());
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = vb::Variant(vb::DateSerial(2007, 10, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2008, 9, 30));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 10, 1));
        d.DateFinN1 = vb::Variant(vb::DateSerial(2009, 9, 30));
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
        ASSERT_TRUE(company::registre().InitTache());
        ASSERT_TRUE(autre.InitTache());
        session::session().UtilisateurCourant = QStringLiteral("JEAN");
    }
    void TearDown() override
    {
        autre.reinitialise();
        ecranFiches = nullptr;
        CompanyTest::TearDown();
    }

    // The window `nom` opens as `fiche`, attached to the host that asks for it.
    void ouvreComme(const QString& nom, FicheScript& fiche)
    {
        session::EnregistreOuvreur(nom, [&fiche](const QVariantList& arguments) {
            auto* hote = arguments.value(0).value<accounts::HoteFiche*>();
            fiche.hote = hote;
            fiche.charge = true;
            hote->AttacheFiche(&fiche);
        });
    }

    // The list window's logic on a list code, owned by `proprietaire`.
    std::unique_ptr<lists::Liste> liste(
        const QString& code, const QString& table, lists::ProprietaireListe* proprietaire)
    {
        auto l = std::make_unique<lists::Liste>();
        lists::InitListe i;
        i.TypeVue = code;
        i.Table = table;
        i.SqlDefaut = QStringLiteral("SELECT %1.Code, %1.Nom FROM %1 ORDER BY %1.Code").arg(table);
        i.Boutons = QStringLiteral(
            "1,&Fermer,Ech,27,2;;2,&Créer,Ins,45,13;3,&Modifier,Ent,13,14;4,&Supprim.,Sup,46,15,-1;5,C&opier,F5,116,"
            "16;;6,&Imprimer,F3,114,3");
        i.Feuille = proprietaire;
        i.MultiSelect = true;
        l->Init(i);
        EXPECT_TRUE(l->Charge());
        return l;
    }

    // Marks the list's rows of these codes.
    static void marque(lists::Liste& l, const QStringList& codes)
    {
        // Row by row: once a row is marked, MoveNext walks the marks only.
        l.Positionne(0, 0);
        do {
            const vb::Variant id = l.GetID();
            if (!id.isNull() && codes.contains(vb::CStr(id))) l.Selectionne();
        } while (l.Positionne(1));
        l.Positionne(0, 0);
    }

    QString base() const { return donnees() + QStringLiteral("/SOC1/Vurezo.mdb"); }
    dao::Database& db() { return core::base().DbDossier; }
    void execute(const QString& sql) { db().Execute(sql, dao::dbFailOnError); }
    vb::Variant valeur(const QString& sql) { return core::ValeurRequete(sql); }
    long nombre(const QString& sql) { return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + sql)); }
    // Adds to `table` a supplementary field described as the sheets read it (caption, input format).
    dao::Field supplement(
        const QString& table, const QString& champ, const QString& type, const QString& libelle, const QString& format)
    {
        execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, champ, type));
        const dao::Field f = db().tableDefs()(table).fields()(champ);
        core::EcritProprieteChamp(f, QStringLiteral("Supplement"), dao::dbBoolean, true);
        core::EcritProprieteChamp(f, QStringLiteral("NomClair"), dao::dbText, libelle);
        core::EcritProprieteChamp(f, QStringLiteral("FormatSaisie"), dao::dbText, format);
        return f;
    }
    QStringList textes(const QString& sql)
    {
        QStringList t;
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            t << vb::CStr(rs(0).Value());
            rs.MoveNext();
        }
        return t;
    }

    EcranFiches* ecranFiches = nullptr;
    company::RegistreTaches autre; // a second workstation on the same data folder
};
