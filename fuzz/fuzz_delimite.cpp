// The readers of delimited draft files: the first byte gives the set (its separator among
// ";,|\t", its date layout 1 to 11, DOS characters or not), the rest is the file. Every line is
// read within 64 KB and each of its fields taken by position and as a date and a number; at
// worst the reader names a line too long, never a crash or a hang.

#include "commun.h"

#include "exchange/delimite.h"
#include "exchange/fixe.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    if (size == 0) return 0;
    static const char separateurs[] = { ';', ',', '|', '\t' };
    const QString separateur(QChar::fromLatin1(separateurs[data[0] % 4]));
    const int format = 1 + (data[0] >> 2) % 11;
    const bool dos = (data[0] & 0x80) != 0;
    const QString fichier = fuzz::ecritEntree(data + 1, size - 1, QStringLiteral("entree.txt"));
    exchange::LecteurFixe lecteur;
    QString raison;
    if (!lecteur.ouvre(fichier, exchange::kLigneMaxDelimitee, raison, dos)) return 0;
    QString ligne;
    while (lecteur.suivante(ligne)) {
        if (ligne.size() > exchange::kLigneMaxDelimitee) std::abort();
        for (int position = 0; position <= exchange::kChampsMaxDelimites + 1; ++position) {
            const QString champ = exchange::Get_Longueur(ligne, position, separateur);
            if (champ.size() > ligne.size()) std::abort();
            exchange::DateDelimitee(champ, format);
            exchange::NombreFixe(champ);
        }
        exchange::NomFichierImportValide(ligne.left(12));
    }
    return 0;
}
