#pragma once
// The fixture of the fax windows opened from the manager: the fax module on a scripted modem, a
// window driver, the fax windows registered, and the pictures taken under VZ_IMAGES.

#include "fax/fenetres/frmfax.h"
#include "fax/fenetres/frmrechnumfax.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "tests/fax/support_fax.h"

#include <QDir>
#include <memory>

namespace fax::test {

class FenetresFax : public TelecopieTest
{
protected:
    void SetUp() override
    {
        TelecopieTest::SetUp();
        pilote = std::make_unique<forms::Pilote>();
        enregistreFenetres();
    }
    void TearDown() override
    {
        pilote.reset();
        TelecopieTest::TearDown();
    }
    frmFax& gestionnaire()
    {
        frmFax& f = forms::Instance<frmFax>();
        forms::Load(f);
        f.Show();
        return f;
    }
    void image(forms::Form& f, const QString& nom)
    {
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (!dossier.isEmpty()) EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(nom)));
    }
    // A failed fax; its IdFax.
    int enErreur(const QString& numero)
    {
        etatFax().BaseFax.Execute(QStringLiteral("Insert into Erreur (NumFax, FichierPCX, NomTiers, TitreFax, "
                                                 "Tentative, Resultat) values ('%1', 'FIC\\T1.PCX', 'Dupont SA', "
                                                 "'Relevé', 3, 'Le numéro de fax est occupé')")
                .arg(numero));
        return vb::CLng(valeur(QStringLiteral("Select Max(IdFax) from Erreur")));
    }

    std::unique_ptr<forms::Pilote> pilote;
};

} // namespace fax::test
