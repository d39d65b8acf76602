#pragma once
// A company SOC1 whose database has every declared table, open as the program opens it
// (DbDossier, the workstation in the task registry), fiscal years 2007 (N) and 2008 (N+1), boxes
// answered by script; with journals, accounts and vouchers made in a line each.

#include "company/preferences.h"
#include "core/schema.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "entry/financier.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "server/serveur.h"
#include "tests/company/fixture.h"
#include "tests/entry/dossier_ouvert.h"
#include "tools/schema/structure.h"

class SocieteEcritures : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
        creeSociete(donnees());
        ouvreSociete();
        ASSERT_TRUE(company::registre().InitTache());
        company::preferences().reinitialise();
        entry::installeModuleFinancier(nullptr);
    }
    void TearDown() override
    {
        entry::installeModuleFinancier(nullptr);
        entry::MontantLigne(lignes(), 0, 0);
        if (!m_lignes.isNothing()) m_lignes.Close();
        server::FermeTablesGlobales(); // the shared cursors before their database
        CompanyTest::TearDown();
    }

    // The company folder SOC1 of a data folder, its database made from the declarations.
    static void creeSociete(const QString& donnees)
    {
        core::schema::Registre r;
        structure::declareTout(r);
        QDir(donnees).mkpath(QStringLiteral("SOC1"));
        core::schema::CreeBase(donnees + QStringLiteral("/SOC1/") + core::schema::BaseDossier,
            *r.base(core::schema::BaseDossier));
    }

    // As the program has the company open.
    static void ouvreSociete(const QString& donneesWindows, const QString& base)
    {
        vztest::ouvreDossierExercices(donneesWindows, base);
    }
    void ouvreSociete() { ouvreSociete(donneesWin(), base()); }

    QString base() const { return donnees() + QStringLiteral("/SOC1/Vurezo.mdb"); }

    // The open company closed, its shared cursors first, before another one is opened.
    void fermeSociete()
    {
        server::FermeTablesGlobales();
        db().Close();
        core::base().DbDossier = dao::Database();
    }
    // The company `code` of the data folder open in place of SOC1, as the program has a company
    // open: the same fiscal years, its own folder, preferences and task registry.
    void ouvreAutreSociete(const QString& code)
    {
        vztest::ouvreDossierExercices(
            donneesWin(), donnees() + u'/' + code + u'/' + core::schema::BaseDossier);
        core::DossierOuvert& d = core::dossier();
        d.CodeDossier = code;
        d.RepDossier = donneesWin() + code + u'\\';
        d.FichierIniSte = d.RepDossier + QStringLiteral("Ste.ini");
        company::preferences().reinitialise();
        ASSERT_TRUE(company::registre().InitTache());
    }
    dao::Database& db() { return core::base().DbDossier; }
    void execute(const QString& sql) { db().Execute(sql, dao::dbFailOnError); }
    vb::Variant valeur(const QString& sql) { return core::ValeurRequete(sql); }
    long nombre(const QString& sql)
    {
        return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + sql));
    }
    double somme(const QString& sql) { return core::ValNum(valeur(sql)); }
    // Rewrites the lines matching `condition` as older rows hold them: the same signed amount as
    // a positive amount on the other side, with Signe -1.
    void ancienneForme(const QString& condition)
    {
        execute(QStringLiteral("UPDATE Ecritures SET Sens = -Sens, Signe = -1 WHERE ") + condition);
    }
    void ancienneForme(long numero) { ancienneForme(QStringLiteral("Numero = ") + QString::number(numero)); }

    void compte(const QString& numero, const QString& autres = QString(), const QString& valeurs = QString())
    {
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom%1) VALUES ('%2', 'Compte %2'%3)")
                    .arg(autres.isEmpty() ? QString() : u", " + autres, numero,
                        valeurs.isEmpty() ? QString() : u", " + valeurs));
    }
    void journal(const QString& code, const QString& type = QStringLiteral("V"),
        const QString& numerotation = QStringLiteral("A"), const QString& attente = QString())
    {
        execute(QStringLiteral(
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto, CmptAtt) VALUES ('%1', 'Journal %1', "
            "'%2', '%3', '%4')")
                    .arg(code, type, numerotation, attente));
    }
    // The usual chart: a sales journal VE numbered "A", a customer, a product, VAT.
    void plan()
    {
        journal(QStringLiteral("VE"));
        compte(QStringLiteral("411000"));
        compte(QStringLiteral("401000"));
        compte(QStringLiteral("706000"));
        compte(QStringLiteral("445710"));
        compte(QStringLiteral("471000"));
    }

    // The journal closed up to the end of that month.
    void clotureJournal(const QString& code, int annee, int mois)
    {
        execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #%1/%2/%3# WHERE Code = '%4'")
                    .arg(mois)
                    .arg(vb::Day(vb::Variant(vb::DateSerial(annee, mois + 1, 0))))
                    .arg(annee)
                    .arg(code));
    }

    static entry::EntetePiece entete(const QString& journal, const vb::Variant& date)
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = journal;
        e.Date = date;
        return e;
    }
    // A line of `montant` (positive: debit, negative: credit) on `compte`.
    static entry::LigneEcriture ligne(
        const QString& compte, double montant, const QString& reference = QString())
    {
        entry::LigneEcriture l;
        entry::InitLigneEcriture(l);
        l.Compte = compte;
        l.Sens = montant < 0 ? -1 : 1;
        l.Montant = vb::Currency::fromDouble(std::abs(montant));
        l.Reference = reference;
        l.LibManu = QString(QStringLiteral("Ligne ") + compte);
        return l;
    }
    // A sales invoice of 120 (100 + 20 VAT) on 411000 in VE.
    entry::EntetePiece facture(const vb::Variant& date, QList<entry::LigneEcriture>* sortie = nullptr,
        const QString& reference = QStringLiteral("FA1"))
    {
        entry::EntetePiece e = entete(QStringLiteral("VE"), date);
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), 120, reference),
            ligne(QStringLiteral("706000"), -100, reference),
            ligne(QStringLiteral("445710"), -20, reference) };
        EXPECT_TRUE(entry::EcritPiece(e, l));
        if (sortie) *sortie = l;
        return e;
    }

    // A voucher of `journal` at `date` written by the entry's writer: its lines (account, amount:
    // positive a debit) each with `reference`, its label `libelle`.
    void ecritPiece(const QString& journal, const vb::Variant& date,
        const QList<QPair<QString, double>>& lignes, const QString& reference = QString(),
        const QString& libelle = QString())
    {
        entry::EntetePiece e = entete(journal, date);
        e.LibPiece = libelle;
        QList<entry::LigneEcriture> l;
        for (const auto& [c, m] : lignes)
            l << ligne(c, m, reference);
        ASSERT_TRUE(entry::EcritPiece(e, l));
    }
    // The first column of a statement's rows, as texts.
    QStringList lignesRequete(const QString& sql)
    {
        QStringList l;
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << vb::CStr(rs(0).Value());
        rs.Close();
        return l;
    }

    double totalJournal(const QString& champ, const QString& code = QStringLiteral("VE"))
    {
        return somme(QStringLiteral("SELECT ") + champ + QStringLiteral(" FROM Journaux WHERE Code = '")
            + code + QStringLiteral("'"));
    }
    double totalCompte(const QString& champ, const QString& numero)
    {
        return somme(QStringLiteral("SELECT ") + champ + QStringLiteral(" FROM PlanCP WHERE Compte = '")
            + numero + QStringLiteral("'"));
    }
    double entete(long piece, const QString& champ)
    {
        return somme(QStringLiteral("SELECT ") + champ + QStringLiteral(" FROM EcrEnt WHERE Piece = ")
            + QString::number(piece));
    }

    dao::Recordset& lignes()
    {
        if (m_lignes.isNothing() && !db().isNothing())
            m_lignes = core::OuvreRecordsetTable(db(), QStringLiteral("Ecritures"), dao::dbOpenTable);
        return m_lignes;
    }

private:
    dao::Recordset m_lignes;
};
