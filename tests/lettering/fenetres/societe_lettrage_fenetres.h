#pragma once
// The entry windows' company with the lettering engine installed and the lettering windows
// registered as the program registers them: DefSte with the OD journal and the last code handed
// out, and lines on a lettrable account written as vouchers of VT balanced on 706000.

#include "company/preferences.h"
#include "entry/voisinsecritures.h"
#include "lettering/fenetres/enregistrement.h"
#include "lettering/lettrage.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

class SocieteLettrageFenetres : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        company::preferences().reinitialise();
        lettering::installeLettrage();
        lettering::enregistreFenetres();
    }
    void TearDown() override
    {
        for (const char* nom : { "frmLettrageManuel", "frmLettrageAuto", "FrmDelettrage", "frmRapBanque", "frmRapEcriture" })
            session::RetireOuvreur(QString::fromLatin1(nom));
        entry::installeServicesEcritures(nullptr);
        SocieteSaisieFenetres::TearDown();
    }
    void societe(const QString& dernierCode)
    {
        execute(QStringLiteral("INSERT INTO DefSte (Nom, JournalOD, DernCarLett) VALUES ('Société', 'OD', '%1')").arg(dernierCode));
    }
    // A voucher of VT on `compte` (`montant` positive: debit) against 706000; the line's Numero.
    long ligne(const QString& compte, double montant, const vb::DateVB& date = vb::DateSerial(2008, 3, 10))
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("VT");
        e.Date = vb::Variant(date);
        QList<entry::LigneEcriture> l;
        for (const auto& [c, sens] : { std::pair { compte, 1 }, std::pair { QStringLiteral("706000"), -1 } }) {
            entry::LigneEcriture x;
            entry::InitLigneEcriture(x);
            x.Compte = c;
            x.Sens = montant > 0 ? sens : -sens;
            x.Montant = vb::Currency::fromDouble(std::abs(montant));
            x.Reference = QStringLiteral("FA1");
            x.LibManu = QStringLiteral("Client Dupont");
            l << x;
        }
        EXPECT_TRUE(entry::EcritPiece(e, l));
        return l.at(0).Numero;
    }
};
