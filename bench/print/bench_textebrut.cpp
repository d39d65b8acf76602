// The conversion of a model for the raw text printer (PrepareModeTexte) against writing the same
// lines once, in the same run: a model of many labels, one under the other in a frame, as a long
// list of captions is drawn. The conversion builds the grid and places each label; its time should
// grow with the labels as writing their lines does, not with their square. Processor time, the
// best of three rounds of each. Run on demand (offscreen): QT_QPA_PLATFORM=offscreen bench_textebrut
// [labels] (5,000 by default). Goal: the conversion within 60 times the writing of its lines (it
// builds the grid, its owners and its free cells), at any number of labels.

#include "bench/mesure.h"
#include "print/etat.h"
#include "print/modele.h"
#include "print/textebrut.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kHauteurLibelle = 16; // one line of 6 to the inch on the screen
constexpr int kLargeur = 600;

double secondes()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

void charge(print::Etat& e, int libelles)
{
    e.Sequences.Lpi = 6;
    e.Sequences.Cpi1 = 17;
    e.Sequences.Cpi2 = 10;
    e.Sequences.Cpi3 = 5;
    e.Modele = {};
    print::BlocModele bloc;
    bloc.nom = "Détail";
    bloc.hauteur = (libelles + 2) * kHauteurLibelle;
    print::ControleModele cadre;
    cadre.type = print::ControleRectangle;
    cadre.droite = kLargeur + 20;
    cadre.bas = bloc.hauteur;
    e.Modele.controles << cadre;
    for (int i = 0; i < libelles; ++i) {
        print::ControleModele l;
        l.type = print::ControleLibelle;
        l.taille = 10;
        l.gauche = 10;
        l.droite = kLargeur;
        l.haut = (i + 1) * kHauteurLibelle;
        l.bas = l.haut + kHauteurLibelle;
        l.libelle = QByteArray("Libellé ") + QByteArray::number(i);
        e.Modele.controles << l;
    }
    for (int i = 0; i < e.Modele.controles.size(); ++i) bloc.controles << i;
    e.Modele.blocs << bloc;
}

// The conversion; its lines, or empty when it failed.
double conversion(int libelles, QStringList& lignes)
{
    print::Etat& e = print::etatNeuf();
    charge(e, libelles);
    const double debut = secondes();
    const bool ok = print::PrepareModeTexte();
    const double duree = secondes() - debut;
    lignes = ok ? e.Texte.lignes : QStringList();
    return duree;
}

// The baseline: the same lines written once, cell by cell, as the conversion finally does.
double ecriture(const QStringList& modele, QStringList& lignes)
{
    const double debut = secondes();
    lignes.clear();
    for (const QString& m : modele) {
        QString l;
        for (const QChar c : m) l += c;
        lignes << l;
    }
    return secondes() - debut;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int libelles = argc > 1 ? std::max(100, atoi(argv[1])) : 5000;
    double meilleureConversion = 1e30, meilleureEcriture = 1e30;
    for (int tour = 0; tour < 3; ++tour) {
        QStringList converties, ecrites;
        meilleureConversion = std::min(meilleureConversion, conversion(libelles, converties));
        if (converties.size() < libelles) {
            std::fprintf(stderr, "La conversion de %d libellés a échoué (%lld lignes).\n", libelles,
                qlonglong(converties.size()));
            return 1;
        }
        meilleureEcriture = std::min(meilleureEcriture, ecriture(converties, ecrites));
        if (ecrites != converties) return 1;
    }
    std::printf("%d libellés : conversion %.3f s, écriture des mêmes lignes %.3f s\n", libelles,
        meilleureConversion, meilleureEcriture);
    vzbench::mesure("textebrut_conversion_sur_ecriture", meilleureConversion / std::max(meilleureEcriture, 1e-6), 60);
    return 0;
}
