// The exchange engine's readers of ECX files: any bytes recognised as ECX or not, checked against
// the ECX schema shipped with the program, read element by element as the voucher entry reads its
// ECX text, their head read up to DOSSIER, their first element's name read, their lines made a
// table, and converted into ECR files; at worst a refusal, never a crash or a hang.

#include "commun.h"

#include "entry/piecetexte.h"
#include "exchange/ecr.h"
#include "exchange/lectureecx.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"

#include <QFileInfo>
#include <cstdlib>

namespace {

// Elements read one by one until none is left; each read moves forward.
void litBalises(const QString& texte)
{
    QString balise;
    entry::AttributsXML attributs;
    qsizetype position = 0;
    while (entry::LitBaliseXML(texte, balise, attributs, position)) {
        entry::AttributXML(attributs, QStringLiteral("COMPTE"));
        if (position > texte.size()) break;
    }
    QString nom;
    exchange::LitNomBalise(texte, nom, position);
    exchange::ECXEnTableau(texte);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString fichier = fuzz::ecritEntree(data, size, QStringLiteral("entree.ecx"));
    exchange::EstFichierECX(fichier);
    exchange::ParcourtElementsECX(fichier, [](const QString&, const exchange::AttributECX& attribut) {
        attribut(QStringLiteral("COMPTE"));
    });
    if (exchange::LitEnteteECX(fichier).size() > exchange::kTeteECXMax) std::abort();
    QString message;
    exchange::VerifieSchemaECX(fichier, QStringLiteral(VZ_SCHEMA_ECX), message);
    // The ECR files go into the sub-folder "ecr" beside the input, and nowhere else.
    exchange::EcritFichiersECR(fichier, QFileInfo(fichier).absolutePath());
    try {
        litBalises(codepage::fromCp1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    } catch (const vb::Erreur&) {
    }
    return 0;
}
