#pragma once
// The company of the criteria windows' tests: SOC1 with fiscal years 2007 (N) and 2008 (N+1), the
// edition models as the installation leaves them (data folder and company folder), the company
// record "Boulangerie Martin", and the criteria windows registered with the shell's openers.

#include "core/etat.h"
#include "installation/installation.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "session/editions.h"
#include "statements/fenetres/enregistrement.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

class SocieteCriteres : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
        // The edition masters as the installation leaves them in the data folder (the rubric
        // settings, read there) and as the opening of a company copies the models into it.
        installation::InstalleMaitresEditions(donnees(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        installation::InstalleMaitresEditions(donnees() + QStringLiteral("/SOC1"), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        session::OuvreParamEdition();
        statements::enregistreFenetres();
    }
    void TearDown() override
    {
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteFenetres::TearDown();
    }
};

// The real engine around a run: the Qt devices and the print services of the windows.
class MoteurReel
{
public:
    MoteurReel()
    {
        print::installeMoteurImpression(nullptr);
        etat.Fabrique = &fabrique;
        etat.Services = &services;
    }
    ~MoteurReel() { print::etatNeuf(); }

private:
    print::Etat& etat = print::etatNeuf();
    print::FabriquePeripheriquesQt fabrique;
    print::ServicesImpressionFenetres services;
};

// The text of a PDF file; empty without pdftotext. With VZ_IMAGES, its first page as a picture.
inline QString textePdf(const QString& fichier, const QString& image)
{
    const QString images = qEnvironmentVariable("VZ_IMAGES");
    if (!images.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                QStringLiteral("-singlefile"), fichier, QDir(images).filePath(image) });
        p.waitForFinished(30000);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return {};
    QProcess texte;
    texte.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), fichier, QStringLiteral("-") });
    texte.waitForFinished(30000);
    return QString::fromUtf8(texte.readAllStandardOutput());
}
