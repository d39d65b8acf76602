#pragma once
// A company SOC1 (fiscal years 2007 and 2008, today 20/03/2008) whose edition models are those the
// installation leaves, with a small chart (suppliers 401000 and 401100, customers 411000 and the
// cumulated 411000001, bank 512000, purchases, sales, VAT), three journals AC, VE, BQ, posted
// vouchers in January and March 2008, and a print engine drawing on a recording device.

#include "installation/installation.h"
#include "print/impression.h"
#include "session/editions.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/print/impression_support.h"

class SocieteEditions : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        installation::InstalleMaitresEditions(donnees(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        installation::InstalleMaitresEditions(donnees() + QStringLiteral("/SOC1"), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        core::programme().RepDonnees = donneesWin();
        session::OuvreParamEdition();
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN) VALUES (#01/01/2007#, #12/31/2007#, True)"));
        execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN1) VALUES (#01/01/2008#, #12/31/2008#, True)"));
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        journal(QStringLiteral("VE"), QStringLiteral("V"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        for (const char* c : { "401000", "401100", "411000", "512000", "607000", "706000", "445660", "445710" })
            compte(QString::fromLatin1(c));
        compte(QStringLiteral("411000001"), QStringLiteral("FlCCum"), QStringLiteral("True"));

        // January: a sale and a purchase (validated); March: sales to both customers, a purchase,
        // a payment received at the bank, a draft sale.
        piece(QStringLiteral("VE"), 2008, 1, 15, { { "411000", 240 }, { "706000", -200 }, { "445710", -40 } }, 2);
        piece(QStringLiteral("AC"), 2008, 1, 20, { { "607000", 50 }, { "445660", 10 }, { "401000", -60 } }, 2);
        piece(QStringLiteral("VE"), 2008, 3, 5, { { "411000", 120 }, { "706000", -100 }, { "445710", -20 } }, 2);
        piece(QStringLiteral("VE"), 2008, 3, 6, { { "411000001", 360 }, { "706000", -300 }, { "445710", -60 } }, 2);
        piece(QStringLiteral("VE"), 2008, 3, 18, { { "411000001", 12 }, { "706000", -10 }, { "445710", -2 } }, 2);
        piece(QStringLiteral("AC"), 2008, 3, 10, { { "607000", 500 }, { "445660", 100 }, { "401100", -600 } }, 2);
        piece(QStringLiteral("BQ"), 2008, 3, 12, { { "512000", 120 }, { "411000", -120 } }, 2);
        piece(QStringLiteral("VE"), 2008, 3, 14, { { "411000", 48 }, { "706000", -40 }, { "445710", -8 } }, 1);

        print::installeEtat(&moteur);
        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
    }
    void TearDown() override
    {
        print::installeEtat(nullptr);
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteEcritures::TearDown();
    }

    struct L
    {
        const char* compte;
        double montant; // positive: debit
    };
    long piece(const QString& journal, int annee, int mois, int jour, std::initializer_list<L> lignes, int etat)
    {
        entry::EntetePiece e = entete(journal, vb::Variant(vb::DateSerial(annee, mois, jour)));
        e.Etat = etat;
        QList<entry::LigneEcriture> l;
        for (const L& x : lignes)
            l << ligne(QString::fromLatin1(x.compte), x.montant, QStringLiteral("R%1%2").arg(mois).arg(jour));
        EXPECT_TRUE(entry::EcritPiece(e, l));
        return e.Piece;
    }

    // The texts drawn, in order.
    QStringList textes() const { return fabrique.journal.textes(); }
    // The texts drawn right after `libelle` (the values of a total's row).
    QStringList apres(const QString& libelle, int n = 2) const
    {
        const QStringList t = textes();
        const qsizetype i = t.indexOf(libelle);
        return i < 0 ? QStringList() : t.mid(i + 1, n);
    }
    // The same after its last occurrence.
    QStringList apresDernier(const QString& libelle, int n = 2) const
    {
        const QStringList t = textes();
        const qsizetype i = t.lastIndexOf(libelle);
        return i < 0 ? QStringList() : t.mid(i + 1, n);
    }

    print::Etat moteur;
    print::test::FabriqueEnregistreuse fabrique;
};
