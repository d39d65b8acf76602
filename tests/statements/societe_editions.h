#pragma once
// A company SOC1 (today 20/03/2008) with the books of donnees_editions.h and a print engine drawing
// on a recording device.

#include "platform/vb/format.h"
#include "print/impression.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/print/impression_support.h"
#include "tests/statements/donnees_editions.h"

// An amount as the editions print it: thousands grouped, two decimals.
inline QString montantEdite(double m)
{
    return vb::Format(vb::Variant(m), QStringLiteral("#,0.00;-#,0.00"));
}

class SocieteEditions : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        core::programme().RepDonnees = donneesWin();
        donnees_editions::remplit(donnees());

        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
    }
    void TearDown() override
    {
        print::etatNeuf();
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteEcritures::TearDown();
    }

    long piece(const QString& journal, int annee, int mois, int jour, std::initializer_list<donnees_editions::L> lignes, int etat)
    {
        return donnees_editions::piece(journal, annee, mois, jour, lignes, etat);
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

    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
};
