#pragma once
// The books the editions' tests print, shared by the logic's and the windows' fixtures: the edition
// models as the installation leaves them (data folder and company folder), fiscal years 2007 and
// 2008, a small chart (suppliers 401000 and 401100, customers 411000 and the cumulated 411000001,
// bank 512000, purchases, sales, VAT), three journals AC, VE, BQ and posted vouchers in January
// and March 2008.

#include "core/modbase.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "installation/installation.h"
#include "platform/vb/dates.h"
#include "session/editions.h"

#include <gtest/gtest.h>

namespace donnees_editions {

struct L
{
    const char* compte;
    double montant; // positive: debit
};

// A voucher of that journal and day in state `etat`, its lines referenced "R<month><day>".
inline long piece(const QString& journal, int annee, int mois, int jour, std::initializer_list<L> lignes, int etat)
{
    entry::EntetePiece e;
    entry::InitEntetePiece(e);
    e.Journal = journal;
    e.Date = vb::Variant(vb::DateSerial(annee, mois, jour));
    e.Etat = etat;
    QList<entry::LigneEcriture> l;
    for (const L& x : lignes) {
        entry::LigneEcriture g;
        entry::InitLigneEcriture(g);
        g.Compte = QString::fromLatin1(x.compte);
        g.Sens = x.montant < 0 ? -1 : 1;
        g.Montant = vb::Currency::fromDouble(std::abs(x.montant));
        g.Reference = QStringLiteral("R%1%2").arg(mois).arg(jour);
        g.LibManu = QString(QStringLiteral("Ligne ") + QString::fromLatin1(x.compte));
        l << g;
    }
    EXPECT_TRUE(entry::EcritPiece(e, l));
    return e.Piece;
}

inline void remplit(const QString& donnees)
{
    installation::InstalleMaitresEditions(donnees, QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
    installation::InstalleMaitresEditions(donnees + QStringLiteral("/SOC1"), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
    session::OuvreParamEdition();
    dao::Database& db = core::base().DbDossier;
    auto execute = [&db](const QString& sql) { db.Execute(sql, dao::dbFailOnError); };
    execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
    execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN) VALUES (#01/01/2007#, #12/31/2007#, True)"));
    execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN1) VALUES (#01/01/2008#, #12/31/2008#, True)"));
    for (const char* j : { "AC|A", "VE|V", "BQ|T" }) {
        const QStringList p = QString::fromLatin1(j).split(u'|');
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('%1', 'Journal %1', '%2', 'A')").arg(p[0], p[1]));
    }
    for (const char* c : { "401000", "401100", "411000", "512000", "607000", "706000", "445660", "445710" })
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlCCum) VALUES ('411000001', 'Compte 411000001', True)"));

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
}

} // namespace donnees_editions
