#pragma once
// A company SOC1 (fiscal years 2007 and 2008, today 20/03/2008) for the bank reconciliation: a
// treasury journal BQ on the bank account 512000 (bank account number 00012345678) reconciled on
// the account ("C"), a treasury journal BT reconciled on the counterparts, a purchase journal AC,
// and vouchers of a bank line and a counterpart made in a line each.

#include "lettering/pointage.h"
#include "lettering/rapprochement.h"
#include "platform/vb/format.h"
#include "tests/entry/societe_ecritures.h"

// The reconciliation mode the tests write unqualified.
using lettering::Mode;

class SocieteRapprochement : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        journal(QStringLiteral("BT"), QStringLiteral("T"));
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        execute(QStringLiteral("UPDATE Journaux SET CmptSold = '512000', CompteBqe = '00012345678', ModeRapp = 'C' WHERE Code = 'BQ'"));
        execute(QStringLiteral("UPDATE Journaux SET CmptSold = '512000', CompteBqe = '00012345678', ModeRapp = 'T' WHERE Code = 'BT'"));
        for (const char* c : { "401000", "411000", "512000", "627000", "606000", "706000" })
            compte(QString::fromLatin1(c));
    }

    // A treasury voucher: `montant` out of the bank (positive) or in (negative), against
    // `contrepartie`; the number of its bank line.
    long mouvement(double montant, const QString& contrepartie = QStringLiteral("401000"),
        const vb::Variant& date = vb::Variant(vb::DateSerial(2008, 3, 10)), const QString& journal = QStringLiteral("BQ"))
    {
        entry::EntetePiece e = entete(journal, date);
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("512000"), -montant, QStringLiteral("R1")),
            ligne(contrepartie, montant, QStringLiteral("R1")) };
        EXPECT_TRUE(entry::EcritPiece(e, l));
        return l.at(0).Numero;
    }
    long contrepartieDe(long numeroBanque)
    {
        return vb::CLng(valeur(QStringLiteral("SELECT Max(Numero) FROM Ecritures WHERE Compte <> '512000' AND Piece = "
                                              "(SELECT Piece FROM Ecritures WHERE Numero = %1)")
                                   .arg(numeroBanque)));
    }
    QString marque(long numero, const QString& champ)
    {
        const vb::Variant v = valeur(QStringLiteral("SELECT %1 FROM Ecritures WHERE Numero = %2").arg(champ).arg(numero));
        return v.isNull() || v.isEmpty() ? QString() : vb::Format(v, champ == QLatin1String("DateRap") ? QStringLiteral("dd/mm/yy") : QString());
    }

    static lettering::Marques marques() { return { QStringLiteral("8C3"), QStringLiteral("20/03/08") }; }

    // The lines a search by amount finds.
    lettering::LignesMemoire cherche(lettering::Mode mode, double montant, const QString& devise = QStringLiteral("E"),
        const QString& lien = QString(), bool toutes = false)
    {
        lettering::Recherche r;
        r.mode = mode;
        r.compte = QStringLiteral("512000");
        r.montant = vb::Currency::fromDouble(montant);
        r.devise = devise;
        r.monnaieTenue = QStringLiteral("E");
        r.lien = lien;
        r.toutesLignes = toutes;
        return lettering::LitLignes(lettering::RequeteRecherche(r) + lettering::OrdreRecherche(false));
    }
    static QList<long> numeros(const lettering::LignesMemoire& m)
    {
        QList<long> n;
        for (const lettering::LigneRap& l : m.lignes)
            n << l.numero;
        return n;
    }
    static vb::Currency cur(double v) { return vb::Currency::fromDouble(v); }
};
