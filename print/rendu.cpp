#include "print/rendu.h"

#include "core/msgboite.h"
#include "core/sortiesedition.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "core/valeurs.h"
#include "print/deroulement.h"
#include "print/exportedition.h"
#include "print/etat.h"
#include "print/fichierpages.h"
#include "print/rtf.h"
#include "print/script.h"
#include "print/valeurs.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace print {

namespace {

    constexpr long kBlanc = 0xFFFFFF;
    constexpr long kGrisClair = 0xC0C0C0;

    const long kPalette[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, // RGB as r + 256 g + 65536 b
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };

    bool sombre(int i) { return (i >= 0 && i <= 6) || i == 8; }

    // Values that may change from one printing to the next are recorded; so is a text that
    // overflows, which prints a different piece in each occurrence.
    bool valeurEnregistree(const ControleModele& c)
    {
        return c.type == ControleRubrique || c.type == ControleFormule || c.type == ControleChamp
            || (c.type == ControleLibelle
                && (c.libelle.contains('[') || (c.options & (OptionDebordement | OptionDebordementBasBloc))));
    }

    // Whether the job's output is of that one-letter kind (asked for every block and value).
    bool sortieEst(const QString& sortie, char16_t genre) { return sortie.size() == 1 && sortie.front() == genre; }

    constexpr int ErreurTypeIncompatible = 13;
    constexpr int ErreurPasDEnregistrement = 3021;
    constexpr int ErreurElementAbsent = 3265;

    bool monochrome(const Etat& e) { return sortieEst(e.Travail.ModeSortie, u'T') || core::sortiesEdition().Edit05; }

    int entierInferieur(double v)
    {
        return int(std::floor(v));
    }

    // A model rectangle as drawing takes it: left + width is its right edge.
    QRect rectangleModele(int gauche, int haut, int droite, int bas)
    {
        return QRect(gauche, haut, droite - gauche, bas - haut);
    }

    QRect echelle(const QRect& r, const Etat& e)
    {
        if (e.EchelleSortieX == 1) return r;
        const int g = entierInferieur(r.left() * double(e.EchelleSortieX));
        const int h = entierInferieur(r.top() * double(e.EchelleSortieY));
        return QRect(g, h, entierInferieur((r.left() + r.width()) * double(e.EchelleSortieX)) - g,
            entierInferieur((r.top() + r.height()) * double(e.EchelleSortieY)) - h);
    }

    // One call of ImprBlocDirect as the overflow rules see it.
    struct Passage
    {
        bool suite = false; // the block is being continued: its controls print their overflow texts
        bool continue_ = false; // some control has text left for the next occurrence
        bool toutTient = true; // the pre-measure found every overflowing text fits
        int y = 0; // the block's position on the page
        int hauteur = 0; // the block's height
    };

    enum : int { MarqueurRTF = 2, MarqueurDecalage = 3, MarqueurPosition = 4 };

    // A value marker of the engine, read in place (every value of every record asks for them).
    const QString& marqueurValeur(const Etat& e, int m)
    {
        static const QString aucun;
        return m >= 0 && m < e.Marqueurs.size() ? e.Marqueurs[m] : aucun;
    }

    // Whether a value starts with a marker; its first character tells most values apart at once.
    bool commenceParMarque(const QString& v, const QString& marque)
    {
        return !marque.isEmpty() && !v.isEmpty() && v.front() == marque.front() && v.startsWith(marque);
    }

    // The number a marker carries at the front of the value (marker, digits, marker), taken off.
    bool prendNombre(QString& v, int m, int& n)
    {
        const QString& mq = marqueurValeur(etat(), m);
        if (mq.isEmpty() || !v.startsWith(mq)) return false;
        const qsizetype fin = v.indexOf(mq, mq.size());
        if (fin < 0) {
            v.remove(0, mq.size());
            return false;
        }
        n = v.mid(mq.size(), fin - mq.size()).toInt();
        v.remove(0, fin + mq.size());
        return true;
    }

    QString nombreMarque(int m, int n)
    {
        const QString mq = etat().Marqueurs.value(m);
        return mq + QString::number(n) + mq;
    }

    bool prendPrefixe(QString& v, int m)
    {
        const QString mq = etat().Marqueurs.value(m);
        if (mq.isEmpty() || !v.startsWith(mq)) return false;
        v.remove(0, mq.size());
        return true;
    }

    // Takes the rich-text markers off the front of a value, in whatever order they come: the
    // offset and position they carry go to haut and debut (left as they are when absent).
    void prendMarques(QString& v, int& haut, int& debut)
    {
        for (;;) {
            if (prendNombre(v, MarqueurDecalage, haut) || prendNombre(v, MarqueurPosition, debut)
                || prendPrefixe(v, MarqueurRTF))
                continue;
            return;
        }
    }

    bool estRiche(const QString& v, const Etat& e)
    {
        if (v.isEmpty()) return false;
        const QStringList& marqueurs = e.Marqueurs;
        for (int m : { MarqueurRTF, MarqueurDecalage, MarqueurPosition }) {
            if (m >= marqueurs.size()) continue;
            if (commenceParMarque(v, marqueurs[m])) return true;
        }
        return false;
    }

    // The rich text of a value: its document, or a plain text in the control's font, or in the
    // line type's while the block is styled.
    rtf::Document documentRtf(const QString& v, const ControleModele& c)
    {
        rtf::Document d;
        if (rtf::Lit(v, d)) return d;
        const EtatPage& p = etat().PageCourante;
        rtf::Format f;
        if (p.styleApplique) {
            f.police = p.policeLigne.nom.trimmed();
            f.taille = p.policeLigne.taille;
            f.gras = p.policeLigne.gras;
            f.italique = p.policeLigne.italique;
            f.souligne = p.policeLigne.souligne;
            f.barre = p.policeLigne.barre;
            f.couleur = p.couleurTexteLigne;
            return rtf::DepuisTexte(v, f, c.cadrage & 3);
        }
        f.police = codepage::fromCp1252(c.police);
        f.taille = c.taille;
        f.gras = c.gras != 0;
        f.italique = c.italique != 0;
        f.souligne = c.souligne != 0;
        f.couleur = c.couleur;
        return rtf::DepuisTexte(v, f, c.cadrage & 3);
    }

    bool enregistreSortie(const Etat& e)
    {
        const QString& s = e.Travail.ModeSortie;
        return sortieEst(s, u'E') || sortieEst(s, u'V');
    }

    QString& debordement(Etat& e, int indice)
    {
        ModeleCharge& m = e.Modele;
        if (m.debordements.size() < m.controles.size()) m.debordements.resize(m.controles.size());
        return m.debordements[indice];
    }

    bool estImage(const QString& v, const ControleModele& c, const Etat& e)
    {
        if (commenceParMarque(v, marqueurValeur(e, 1))) return true;
        if (c.type != ControleRubrique) return false;
        for (const RubriqueEdition& r : e.Modele.rubriques)
            if (r.numero == c.rubrique) return r.type == 'I' || r.type == 'i';
        return false;
    }

    // The place a control's text has, in the units of the surface that measures it: the model's
    // on the recorded outputs, the device's on the others.
    QSize placeDisponible(const QRect& r, const Etat& e)
    {
        return enregistreSortie(e) ? r.size() : echelle(r, e).size();
    }

    // Cuts from the text the piece that fits the control; without a surface to measure on, the
    // whole text fits.
    QString coupeTexte(const ControleModele& c, QString& t, const QRect& r)
    {
        Etat& e = etat();
        SurfaceBloc* s = e.PageCourante.surface;
        if (!s) {
            const QString tout = t;
            t.clear();
            return tout;
        }
        SelectionneFonte(*s, c, PointsParPouceEcran, false);
        return CoupeTexte(t, placeDisponible(r, e), s);
    }

    // The value before the overflow rules: recorded, carried over, suppressed or computed.
    QString valeurBrute(Etat& e, int indice, const ControleModele& c, EtatPage& p, const Passage& ps, bool& manque)
    {
        manque = false;
        if (p.rejeu && valeurEnregistree(c)) {
            QString v;
            manque = !PrendValeurEnregistree(p.texteEnregistre, p.lectureEnregistree, v);
            return v;
        }
        if (ps.suite) return debordement(e, indice);
        if (c.options & OptionValeurSupprimee) return {};
        const vb::Variant v = ValeurControle(e, indice);
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    }

    // The resolution layouts use on the output: the device's, or the engine's screen on the
    // recorded outputs.
    double resolution(const Etat& e)
    {
        return enregistreSortie(e) ? PointsParPouceEcran : PointsParPouceEcran * double(e.EchelleSortieY);
    }

    QRect surSortie(const QRect& r, const Etat& e) { return enregistreSortie(e) ? r : echelle(r, e); }

    // The rich-text cut: the slice of the text that fits from its start, and what the block's
    // next occurrence takes on. A slice that does not fit grows over the next occurrences of the
    // block while the page has room for them; without room, what fits prints now, and at least
    // one line, clipped, so that a line taller than the block still moves on.
    QString coupeRiche(int indice, const ControleModele& c, const QString& valeur, const QRect& r, Passage& ps)
    {
        Etat& e = etat();
        EtatPage& p = e.PageCourante;
        QString v = valeur;
        int haut = r.top();
        int debut = 0;
        prendMarques(v, haut, debut);
        // A plain value of a styled block becomes rich text in the line type's font: so it is
        // recorded, and replayed as it was drawn.
        if (p.styleApplique && !rtf::EstRTF(v)) v = rtf::Ecrit(documentRtf(v, c));
        QString& reste = debordement(e, indice);
        const QString riche = e.Marqueurs.value(MarqueurRTF);
        const auto aDessiner = [&](int depuis) -> QString {
            return nombreMarque(MarqueurDecalage, r.top() - haut) + nombreMarque(MarqueurPosition, depuis) + riche + v;
        };
        SurfaceBloc* s = p.surface;
        const rtf::Document d = documentRtf(v, c);
        const int longueur = int(d.texte().size());
        if (!s) {
            reste.clear();
            return aDessiner(debut);
        }
        const QRect m(r.left(), haut, r.width(), std::max(0, r.bottom() + 1 - haut));
        MiseEnPageRTF mesure = FormatRTF(d, debut, surSortie(m, e), *s, resolution(e), ModeRTF::Mesure);
        if (mesure.suivant >= longueur && mesure.lignes > 0) {
            reste.clear();
            return aDessiner(debut);
        }
        ps.continue_ = true;
        if (p.limiteBas - ps.y - ps.hauteur >= ps.hauteur) {
            // The block prints once more on this page: the slice waits and grows into it.
            reste = riche + nombreMarque(MarqueurDecalage, haut) + nombreMarque(MarqueurPosition, debut) + v;
            return {};
        }
        if (mesure.lignes == 0)
            mesure = FormatRTF(d, debut, surSortie(m, e), *s, resolution(e), ModeRTF::Mesure, true);
        if (mesure.suivant >= longueur) {
            reste.clear();
            ps.continue_ = false;
        } else {
            reste = riche + nombreMarque(MarqueurPosition, mesure.suivant) + v;
        }
        return aDessiner(debut);
    }

    // The number of pages where a value names it: known on a replay that knows it, else empty.
    QString avecNombrePages(QString v, const Etat& e)
    {
        if (!v.contains(QChar(0))) return v;
        return e.NombrePages > 0 ? script::RemplaceNbPages(v, e.NombrePages)
                                 : v.remove(script::MarqueurNbPages());
    }

    // Draws a rich-text value made by the cut (or replayed): from its start, in the control's
    // rectangle raised by its offset; not clipped to the block.
    void dessineRiche(SurfaceBloc& s, const ControleModele& c, QString v, const QRect& r, const Etat& e)
    {
        int decalage = 0;
        int debut = 0;
        prendMarques(v, decalage, debut);
        v = avecNombrePages(v, e);
        if (v.isEmpty()) return;
        const QRect m(r.left(), r.top() - decalage, r.width(), r.height() + decalage);
        const QRect d = surSortie(m, e);
        s.decoupe(QRect());
        if (c.fond != -1) s.peint(d, c.fond);
        rtf::Document doc = documentRtf(v, c);
        if (monochrome(e))
            for (rtf::Paragraphe& p : doc.paragraphes)
                for (rtf::Fragment& f : p.fragments) {
                    f.format.couleur = 0;
                    f.format.fond = -1;
                }
        FormatRTF(doc, debut, d, s, resolution(e), ModeRTF::Dessin, true);
    }

    // The overflow rules: what of the value prints now, what waits for the next occurrence.
    // The value is taken (moved on when it prints whole).
    QString deborde(Etat& e, int indice, const ControleModele& c, QString v, const QRect& r, Passage& ps)
    {
        if (v.isEmpty() || estImage(v, c, e)) return v;
        if (sortieEst(e.Travail.ModeSortie, u'X') && !e.Deroulement.documentPagine) return v;
        if (e.PageCourante.styleApplique || ((c.options & OptionDebordement) && estRiche(v, e)))
            return coupeRiche(indice, c, v, r, ps);
        if (c.options & OptionDebordement) {
            QString t = v;
            const QString morceau = coupeTexte(c, t, r);
            if (!t.isEmpty()) ps.continue_ = true;
            debordement(e, indice) = t;
            return morceau;
        }
        if (c.options & OptionDebordementBasBloc) {
            QString& reste = debordement(e, indice);
            if (ps.toutTient) {
                reste.clear();
                return v;
            }
            reste = v;
            return {};
        }
        return v;
    }

    // The value of a text control as it is drawn or recorded.
    QString valeurTexte(
        Etat& e, int indice, const ControleModele& c, EtatPage& p, const QRect& r, Passage& ps, bool& manque)
    {
        QString v;
        try {
            v = valeurBrute(e, indice, c, p, ps, manque);
        } catch (const vb::Erreur& erreur) {
            // A source with no current record, or an item its collection lacks: the value says
            // so on the page and the block goes on.
            if (erreur.numero() != ErreurPasDEnregistrement && erreur.numero() != ErreurElementAbsent) throw;
            v = ValeurSansEnregistrement;
        }
        if (p.rejeu) return v;
        return deborde(e, indice, c, std::move(v), r, ps);
    }

    // Whether the rest of a rich text fits its rectangle (the measure of the rich-text cut).
    bool richeTient(const ControleModele& c, QString v, const QRect& r)
    {
        Etat& e = etat();
        SurfaceBloc* s = e.PageCourante.surface;
        int haut = r.top();
        int debut = 0;
        prendMarques(v, haut, debut);
        if (!s) return true;
        const rtf::Document d = documentRtf(v, c);
        const QRect m(r.left(), haut, r.width(), std::max(0, r.bottom() + 1 - haut));
        return FormatRTF(d, debut, surSortie(m, e), *s, resolution(e), ModeRTF::Mesure).suivant >= d.texte().size();
    }

    // Blocks holding a control that overflows at the foot of the block measure their
    // overflowing texts first: that control prints only when all of them fit.
    void preMesure(Etat& e, const BlocModele& b, EtatPage& p, Passage& ps, int x0, int y0)
    {
        const ModeleCharge& m = e.Modele;
        bool aMesurer = false;
        for (qint32 ref : b.controles)
            if (ref >= 0 && ref < m.controles.size() && (m.controles[ref].options & OptionDebordementBasBloc)) aMesurer = true;
        if (!aMesurer || p.rejeu) return;
        for (qint32 ref : b.controles) {
            if (ref < 0 || ref >= m.controles.size()) continue;
            const ControleModele c = m.controles[ref];
            if (c.type <= 200 || !((c.options & OptionDebordement) || p.styleApplique)) continue;
            bool manque = false;
            QString v = valeurBrute(e, ref, c, p, ps, manque);
            if (v.isEmpty()) continue;
            const QRect r = rectangleModele(c.gauche + x0, c.haut + y0 - b.haut, c.droite + x0, c.bas + y0 - b.haut);
            if (estRiche(v, e) || p.styleApplique ? !richeTient(c, v, r)
                                                  : (coupeTexte(c, v, r), !v.isEmpty())) {
                ps.toutTient = false;
                return;
            }
        }
    }

    // Whether a value starts as some marker of the engine does (most values start as none).
    bool peutEtreMarque(const QString& v, const Etat& e)
    {
        if (v.isEmpty()) return false;
        for (const QString& m : e.Marqueurs)
            if (!m.isEmpty() && m.front() == v.front()) return true;
        return false;
    }

    // A value naming a picture file: the file drawn as a picture control's, nothing when it is
    // missing or cannot be read.
    void dessineImageValeur(SurfaceBloc& s, QString valeur, const QRect& d, bool enMonochrome, const Etat& e)
    {
        const QString& marque = marqueurValeur(e, 1);
        if (commenceParMarque(valeur, marque)) valeur.remove(0, marque.size());
        if (!FichierImageExiste(valeur)) return;
        QFile f(win::cheminLinux(valeur));
        // A picture larger than any a page holds is not read.
        constexpr qint64 kTailleMax = 64 * 1024 * 1024;
        if (f.size() > kTailleMax || !f.open(QIODevice::ReadOnly)) return;
        const QByteArray octets = f.readAll();
        if (enMonochrome) s.imageMonochrome(octets, d);
        else s.image(octets, d);
    }

    // A text without markers in its zone, with the control's colours and alignment.
    void dessineTextePlat(SurfaceBloc& s, const ControleModele& c, const QString& valeur, const QRect& zone)
    {
        if (c.fond != -1) s.peint(zone, c.fond);
        s.couleurTexte(c.couleur);
        const bool gauche = (c.cadrage & 3) == 0;
        const bool coupe = (c.cadrage & CadrageCoupureMots) != 0;
        int n = int(valeur.size());
        if ((c.type == ControleLibelle || c.type == ControleFormule) && gauche && !coupe && valeur.endsWith(u':')) --n;
        DessineTexte(s, valeur, n, zone, c.cadrage);
    }

    void dessineTexte(SurfaceBloc& s, const ControleModele& c, const QString& donnee, const QRect& r, const Etat& e)
    {
        QRect zone = r;
        // Most values carry no marker and no page count: drawn as they are given.
        const bool marque = peutEtreMarque(donnee, e);
        const bool avecNul = std::any_of(donnee.cbegin(), donnee.cend(), [](QChar ch) { return ch.isNull(); });
        if (!marque && !avecNul) return dessineTextePlat(s, c, donnee, zone);
        QString valeur = donnee;
        if (marque) {
            const QString& corr = marqueurValeur(e, 0);
            if (commenceParMarque(valeur, corr) && valeur.size() > corr.size()) {
                const int n = valeur.at(corr.size()).unicode();
                valeur = valeur.mid(corr.size() + 1);
                zone.setRight(zone.right() - s.mesure(QString(n, u'0')).width());
            }
            for (int m = 1; m < e.Marqueurs.size(); ++m)
                if (commenceParMarque(valeur, e.Marqueurs[m])) valeur = valeur.mid(e.Marqueurs[m].size());
        }
        if (std::any_of(valeur.cbegin(), valeur.cend(), [](QChar ch) { return ch.isNull(); }))
            valeur = avecNombrePages(valeur, e);
        dessineTextePlat(s, c, valeur, zone);
    }

    // A frame's rectangle as drawn, in device units: a hidden top (H) or bottom (B) edge, or both
    // (X), moved out of sight; a double pen inside its edges.
    QRect cadreDessine(QRect r, QChar bord, int largeurStylo, const Etat& e)
    {
        if (bord == u'H' || bord == u'X') r.setHeight(r.height() + 10);
        if (bord == u'B' || bord == u'X') r.adjust(0, -10, 0, 0);
        QRect d = echelle(r, e);
        if (largeurStylo == 2) d.setTopLeft(d.topLeft() + QPoint(1, 1));
        return d;
    }

    // The text a value prints, its markers taken off.
    QString textePlat(QString valeur, const Etat& e)
    {
        const QString& corr = marqueurValeur(e, 0);
        if (commenceParMarque(valeur, corr) && valeur.size() > corr.size())
            valeur = valeur.mid(corr.size() + 1);
        for (int m = 1; m < e.Marqueurs.size(); ++m)
            if (commenceParMarque(valeur, e.Marqueurs[m])) valeur = valeur.mid(e.Marqueurs[m].size());
        return avecNombrePages(valeur, e);
    }

    void rectangleExport(qorxml::Element& x, const QRect& d)
    {
        x.SetAttribute(QStringLiteral("X"), vb::Variant(qint32(d.left())));
        x.SetAttribute(QStringLiteral("Y"), vb::Variant(qint32(d.top())));
        x.SetAttribute(QStringLiteral("W"), vb::Variant(qint32(d.width())));
        x.SetAttribute(QStringLiteral("H"), vb::Variant(qint32(d.height())));
    }

    // The value of a text or a bar code: a rich text gives its plain text and itself.
    void valeurExport(qorxml::Element& x, const QString& valeur)
    {
        if (rtf::EstRTF(valeur)) {
            x.SetAttribute(QStringLiteral("Texte"), core::TexteRTF(valeur));
            x.SetAttribute(QStringLiteral("Src"), valeur);
        } else {
            x.SetAttribute(QStringLiteral("Texte"), valeur);
        }
    }

    QString typeExport(int type)
    {
        switch (type) {
        case ControleLibelle: return QStringLiteral("LABEL");
        case ControleRubrique: return QStringLiteral("RUBR");
        case ControleFormule: return QStringLiteral("FORMULE");
        case ControleChamp: return QStringLiteral("CHAMP");
        default: return QStringLiteral("DATA");
        }
    }

    // What the export takes of a value control (a text, a rich text or a bar code), in device
    // units; Aucune for a picture, which is not exported.
    struct ValeurExportee
    {
        enum Genre { Aucune, CodeBarre, Riche, Texte } genre = Aucune;
        QRect d;
        QString valeur; // a bar code's or a text's plain value, a rich text's source
    };

    ValeurExportee valeurExportee(qint32 ref, const ControleModele& c, EtatPage& p, const QRect& r, Passage& ps, Etat& e)
    {
        bool manque = false;
        QString valeur = valeurTexte(e, ref, c, p, r, ps, manque);
        if (estImage(valeur, c, e)) return {};
        const QRect d = echelle(r, e);
        if (!codepage::fromCp1252(c.codeBarre).trimmed().isEmpty())
            return { ValeurExportee::CodeBarre, d, textePlat(valeur, e) };
        if (estRiche(valeur, e) || rtf::EstRTF(valeur)) {
            int decalage = 0;
            int debut = 0;
            prendMarques(valeur, decalage, debut);
            return { ValeurExportee::Riche, d, avecNombrePages(valeur, e) };
        }
        return { ValeurExportee::Texte, d, textePlat(valeur, e) };
    }

    // The comma-separated text written as the run goes: of each block, only its text controls'
    // places and texts, as the document's elements would hold them.
    void exporteBlocTexte(const BlocModele& b, EtatPage& p, Passage& ps, int x0, int y0, Etat& e)
    {
        const ModeleCharge& m = e.Modele;
        QList<ControleTexteExport> controles;
        for (const qint32 ref : b.controles) {
            if (ref < 0 || ref >= m.controles.size()) continue;
            ControleModele c = m.controles[ref];
            if (c.type == ControleRectangle || c.type == ControleLigne || c.type == ControleImage || c.type <= 200
                || c.type == ControleSupprime)
                continue;
            if (monochrome(e)) CouleursMonochromes(c);
            const QRect r = rectangleModele(c.gauche + x0, c.haut + y0 - b.haut, c.droite + x0, c.bas + y0 - b.haut);
            const ValeurExportee v = valeurExportee(ref, c, p, r, ps, e);
            if (v.genre == ValeurExportee::Aucune || v.genre == ValeurExportee::CodeBarre) continue;
            const QString plat = v.genre == ValeurExportee::Riche || rtf::EstRTF(v.valeur) ? core::TexteRTF(v.valeur) : v.valeur;
            controles << ControleTexteExport { v.d.left(), v.d.top(), v.d.height(), qorxml::TexteXmlPermis(plat),
                v.d.width(), v.genre == ValeurExportee::Riche ? 0 : int(c.cadrage) };
        }
        AjouteBlocTexteExport(controles);
    }

    // The export document's output: the block and each of its controls as elements, in device
    // units, nothing drawn.
    void exporteBloc(const BlocModele& b, EtatPage& p, Passage& ps, int x0, int y0, int y, Etat& e)
    {
        if (ExportTexteDirect()) return exporteBlocTexte(b, p, ps, x0, y0, e);
        const ModeleCharge& m = e.Modele;
        qorxml::Element bloc = NouveauBlocExport(codepage::fromCp1252(b.nom),
            codepage::fromCp1252(b.nomCourt), std::floor(y * double(e.EchelleSortieY)));
        if (bloc.IsNothing()) return;
        const QString bords = codepage::fromCp1252(b.bords);
        for (qsizetype k = 0; k < b.controles.size(); ++k) {
            const qint32 ref = b.controles[k];
            if (ref < 0 || ref >= m.controles.size()) continue;
            qorxml::Element x = bloc.AppendChild(QStringLiteral("Control"));
            ControleModele c = m.controles[ref];
            if (monochrome(e)) CouleursMonochromes(c);
            QRect r = rectangleModele(c.gauche + x0, c.haut + y0 - b.haut, c.droite + x0, c.bas + y0 - b.haut);
            const bool configurable = c.format == "{SYS_CONFIGURABLE}" && p.styleApplique;
            const long fond = configurable ? p.couleurFondLigne : c.fond;
            const long crayon = configurable ? p.couleurFondLigne : c.couleur;
            if (c.type == ControleRectangle) {
                x.SetAttribute(QStringLiteral("Type"), QStringLiteral("SHAPE"));
                rectangleExport(x, cadreDessine(r, k < bords.size() ? bords.at(k).toUpper() : QChar(), c.largeurStylo, e));
                x.SetAttribute(QStringLiteral("FgColor"), vb::Variant(qint32(crayon)));
                x.SetAttribute(QStringLiteral("BgColor"), vb::Variant(qint32(fond)));
                x.SetAttribute(QStringLiteral("LargStylo"), vb::Variant(qint32(c.largeurStylo)));
            } else if (c.type == ControleLigne) {
                x.SetAttribute(QStringLiteral("Type"), QStringLiteral("LINE"));
                rectangleExport(x, echelle(r, e));
                x.SetAttribute(QStringLiteral("Vert"), vb::Variant(qint32(c.gauche == c.droite ? -1 : 0)));
                x.SetAttribute(QStringLiteral("FgColor"), vb::Variant(qint32(crayon)));
                x.SetAttribute(QStringLiteral("LargStylo"), vb::Variant(qint32(c.largeurStylo)));
            } else if (c.type == ControleImage) {
                x.SetAttribute(QStringLiteral("Type"), QStringLiteral("IMAGE"));
                rectangleExport(x,
                    QRect(echelle(r, e).topLeft(),
                        QSize(entierInferieur((c.droite - c.gauche) * double(e.EchelleSortieX)),
                            entierInferieur((c.bas - c.haut) * double(e.EchelleSortieY)))));
                x.SetAttribute(QStringLiteral("SRC"), codepage::fromCp1252(c.fichierImage));
            } else if (c.type > 200 && c.type != ControleSupprime) {
                const ValeurExportee v = valeurExportee(ref, c, p, r, ps, e);
                const QRect& d = v.d;
                const QString& valeur = v.valeur;
                if (v.genre == ValeurExportee::Aucune) continue;
                if (v.genre == ValeurExportee::CodeBarre) {
                    x.SetAttribute(QStringLiteral("Type"), QStringLiteral("CODEBAR"));
                    rectangleExport(x, d);
                    valeurExport(x, valeur);
                } else if (v.genre == ValeurExportee::Riche) {
                    x.SetAttribute(QStringLiteral("Type"), QStringLiteral("RTF"));
                    rectangleExport(x, d);
                    x.SetAttribute(QStringLiteral("FgColor"), vb::Variant(qint32(c.couleur)));
                    x.SetAttribute(QStringLiteral("BgColor"), vb::Variant(qint32(c.fond)));
                    x.SetAttribute(QStringLiteral("Texte"), core::TexteRTF(valeur));
                    x.SetAttribute(QStringLiteral("Src"), valeur);
                    x.SetAttribute(QStringLiteral("Format"), codepage::fromCp1252(c.format));
                } else {
                    x.SetAttribute(QStringLiteral("Type"), typeExport(c.type));
                    x.SetAttribute(QStringLiteral("FontName"), codepage::fromCp1252(c.police));
                    x.SetAttribute(QStringLiteral("FontSize"), vb::Variant(qint32(c.taille)));
                    x.SetAttribute(QStringLiteral("FontBold"), vb::Variant(qint32(c.gras)));
                    x.SetAttribute(QStringLiteral("FontItalic"), vb::Variant(qint32(c.italique)));
                    x.SetAttribute(QStringLiteral("FontUnderline"), vb::Variant(qint32(c.souligne)));
                    rectangleExport(x, d);
                    x.SetAttribute(QStringLiteral("Cadrage"), vb::Variant(qint32(c.cadrage)));
                    x.SetAttribute(QStringLiteral("FgColor"), vb::Variant(qint32(crayon)));
                    x.SetAttribute(QStringLiteral("BgColor"), vb::Variant(qint32(fond)));
                    x.SetAttribute(QStringLiteral("Format"), codepage::fromCp1252(c.format));
                    valeurExport(x, valeur);
                }
            }
        }
    }

    void dessineCodeBarre(SurfaceBloc& s, const ControleModele& c, const QString& valeur, const QRect& r)
    {
        const QStringList parts = codepage::fromCp1252(c.codeBarre).trimmed().split(u';');
        const int symbologie = parts.value(0).trimmed().toInt();
        const int orientation = parts.size() > 1 ? parts.value(1).trimmed().toInt() : 0;
        const bool avecTexte = parts.size() > 2 ? parts.value(2).trimmed().toInt() != 0 : true;
        s.codeBarre(symbologie, orientation, avecTexte, valeur, r);
    }

    void enregistre(Etat& e, int bloc, const BlocModele& b, EtatPage& p, int x0, int y0, int y, Passage& ps)
    {
        ModeleCharge& m = e.Modele;
        QByteArray valeurs = p.rejeu ? p.texteEnregistre.mid(p.lectureEnregistree) : QByteArray();
        // Room for the usual short values, so that the text grows once.
        if (!p.rejeu) valeurs.reserve(16 * b.controles.size());
        for (qint32 ref : b.controles) {
            if (ref < 0 || ref >= m.controles.size()) continue;
            const ControleModele& c = m.controles[ref];
            const int haut = std::max(c.haut + y0 - b.haut, y);
            const int bas = std::min(c.bas + y0 - b.haut, y + b.hauteur);
            const QRect& bo = p.boite;
            p.boite = QRect(QPoint(std::min(bo.left(), c.gauche + x0), std::min(bo.top(), haut)),
                QPoint(std::max(bo.right(), c.droite + x0), std::max(bo.bottom(), bas)));
            if (p.rejeu || !valeurEnregistree(c)) continue;
            bool manque = false;
            const QRect r = rectangleModele(c.gauche + x0, c.haut + y0 - b.haut, c.droite + x0, c.bas + y0 - b.haut);
            AjouteValeurEnregistree(valeurs, valeurTexte(e, ref, c, p, r, ps, manque));
        }
        p.boite.setLeft(std::max(0, p.boite.left()));
        p.boite.setTop(std::max(0, p.boite.top()));
        if (p.basDifferes)
            p.basEnregistres << qMakePair(bloc, valeurs);
        else if (!sortieEst(e.Travail.ModeSortie, u'A') && e.Pages) {
            e.Pages->ecrit(EnregistrementBloc(
                bloc, y, p.styleApplique, p.couleurFondLigne, p.couleurTexteLigne, valeurs));
        }
    }

} // namespace

bool FichierImageExiste(const QString& nom)
{
    if (nom.isEmpty()) return false;
    const QFileInfo f(win::cheminLinux(nom));
    return f.exists() && f.isFile();
}

long CouleurPalette(int index) { return index >= 0 && index < 16 ? kPalette[index] : -1; }

int IndexPalette(long couleur)
{
    for (int i = 0; i < 16; ++i)
        if (kPalette[i] == couleur) return i;
    return 16;
}

void CouleursMonochromes(ControleModele& c)
{
    if (c.fond != kBlanc && c.fond != -1) {
        const int i = IndexPalette(c.fond);
        if (sombre(i)) {
            c.fond = 0;
            if (c.type > 200)
                c.couleur = kBlanc;
            else {
                const int f = IndexPalette(c.couleur);
                c.couleur = sombre(f) || f == 9 || f == 12 ? 0 : kGrisClair;
            }
        } else {
            c.fond = kGrisClair;
            const int f = IndexPalette(c.couleur);
            c.couleur = (f >= 0 && f <= 9) || f == 12 ? 0 : kBlanc;
        }
    } else if (c.couleur != kBlanc && c.couleur != -1)
        c.couleur = 0;
}

long CouleurImageMonochrome(long couleur)
{
    const auto composante = [](long c, int decalage) { return int((c >> decalage) & 0xFF); };
    int plusProche = 0;
    long ecartMin = -1;
    for (int i = 0; i < 16; ++i) {
        long ecart = 0;
        for (int decalage : { 0, 8, 16 }) {
            const long d = composante(couleur, decalage) - composante(kPalette[i], decalage);
            ecart += d * d;
        }
        if (ecartMin < 0 || ecart < ecartMin) {
            ecartMin = ecart;
            plusProche = i;
        }
    }
    if (plusProche == 15) return kBlanc;
    return sombre(plusProche) ? 0 : kGrisClair;
}

int DiametreCoins(int largeur, int hauteur, double echelleX)
{
    const int d = std::min(20, std::min(largeur, hauteur) / 4);
    return entierInferieur(d * echelleX);
}

void AvanceBloc(int& x, int& y, int hauteur, int largeurBloc, int ecartHorizontal, int ecartVertical, int largeurPage,
    int limiteBas)
{
    x += largeurBloc + ecartHorizontal;
    if (x + largeurBloc <= largeurPage) return;
    x = 0;
    y = std::min(y + hauteur + ecartVertical, limiteBas);
}

namespace {

    // A reference as EncodeReference writes it, in place.
    void ecritReference(char* octets, quint32 index)
    {
        octets[0] = char(quint8(index >> 8));
        octets[1] = char(quint8(index));
        octets[2] = char(quint8(index >> 24));
        octets[3] = char(quint8(index >> 16));
    }

    void ajouteReference(QByteArray& texte, quint32 index)
    {
        char octets[4];
        ecritReference(octets, index);
        texte.append(octets, 4);
    }

    qint32 litReference(const char* octets)
    {
        const auto octet = [octets](int i) { return quint32(quint8(octets[i])); };
        return qint32((octet(0) << 8 | octet(1)) | ((octet(2) << 8 | octet(3)) << 16));
    }

} // namespace

void AjouteValeurEnregistree(QByteArray& texte, const QString& valeur)
{
    // The length goes before the bytes: its place is kept and filled once they are written.
    const qsizetype debut = texte.size();
    ajouteReference(texte, 0);
    codepage::appendEncoded(texte, valeur);
    ecritReference(texte.data() + debut, quint32(texte.size() - debut - 4));
}

bool PrendValeurEnregistree(QByteArray& texte, QString& valeur)
{
    qsizetype position = 0;
    const bool pris = PrendValeurEnregistree(texte, position, valeur);
    if (!pris) texte.clear();
    else texte.remove(0, position);
    return pris;
}

bool PrendValeurEnregistree(const QByteArray& texte, qsizetype& position, QString& valeur)
{
    valeur.clear();
    const qsizetype reste = texte.size() - position;
    if (reste < 4) {
        position = texte.size();
        return false;
    }
    const qint32 n = litReference(texte.constData() + position);
    if (n < 0 || n > reste - 4) {
        position = texte.size();
        return false;
    }
    valeur = codepage::decode(texte.constData() + position + 4, n);
    position += 4 + n;
    return true;
}

QByteArray EnregistrementBloc(int bloc, int y, bool style, long fond, long couleur, const QByteArray& valeurs)
{
    QByteArray r;
    r.reserve(1 + 5 * 4 + valeurs.size());
    r.append(char(quint8(bloc)));
    for (long v : { long(y), long(style ? 1 : 0), fond, couleur, long(valeurs.size()) })
        ajouteReference(r, quint32(v));
    r.append(valeurs);
    return r;
}

int PiecesTexte(int controle, const QString& valeur)
{
    const ModeleCharge& m = etat().Modele;
    if (controle < 0 || controle >= m.controles.size() || valeur.isEmpty()) return 0;
    const ControleModele& c = m.controles[controle];
    const QRect r = rectangleModele(c.gauche, c.haut, c.droite, c.bas);
    QString t = valeur;
    int n = 0;
    while (!t.isEmpty()) {
        coupeTexte(c, t, r);
        ++n;
    }
    return n;
}

int RepetitionsTexte(int bloc, int controle, const QString& valeur)
{
    Etat& e = etat();
    const ModeleCharge& m = e.Modele;
    if (!estRiche(valeur, e) || controle < 0 || controle >= m.controles.size() || bloc < 0 || bloc >= m.blocs.size())
        return PiecesTexte(controle, valeur);
    SurfaceBloc* s = e.PageCourante.surface;
    const int h = m.blocs[bloc].hauteur;
    if (!s || h <= 0) return 1;
    QString v = valeur;
    int n = 0;
    int debut = 0;
    prendMarques(v, n, debut);
    const ControleModele& c = m.controles[controle];
    const QRect r = rectangleModele(c.gauche, c.haut, c.droite, c.bas);
    const QRect tout = surSortie(QRect(r.left(), r.top(), r.width(), 1 << 24), e);
    const MiseEnPageRTF mp = FormatRTF(documentRtf(v, c), debut, tout, *s, resolution(e), ModeRTF::Mesure);
    const double parUnite = enregistreSortie(e) ? 1.0 : double(e.EchelleSortieY);
    return int((mp.bas - tout.top()) / parUnite) / h + 1;
}

bool AppliqueTypeLigneBloc(int bloc)
{
    Etat& e = etat();
    EtatPage& p = e.PageCourante;
    p.couleurFondLigne = -1;
    p.styleApplique = false;
    if (bloc < 0 || bloc >= e.Modele.blocs.size() || e.Deroulement.lignesTypes.isEmpty()) return false;
    const QString type = LigneTypeBloc(codepage::fromCp1252(e.Modele.blocs[bloc].nom));
    ProprietaireImpression* proprietaire = e.Travail.Proprietaire;
    if (type.isEmpty() || !proprietaire) return false;
    try {
        const bool applique = proprietaire->AppliqueTypeLigne(type, p.policeLigne, p.couleurTexteLigne, p.couleurFondLigne);
        p.styleApplique = applique && !p.policeLigne.nom.trimmed().isEmpty();
    } catch (const std::exception&) {
        // The window's failure leaves the block in its own style.
        p.couleurFondLigne = -1;
        p.styleApplique = false;
    }
    return p.styleApplique;
}

namespace {
    void imprimeBloc(int bloc, int& x, int& y);
} // namespace

void ImprBlocDirect(int bloc, int& x, int& y)
{
    try {
        imprimeBloc(bloc, x, y);
    } catch (const vb::Erreur& erreur) {
        // The block is abandoned and the job stopped; only the first failure of a job is told.
        Etat& e = etat();
        if (erreur.numero() == ErreurTypeIncompatible)
            core::MsgBoite(QStringLiteral("!#Une erreur est survenue lors de l'exécution d'une formule.@Vérifiez le nom "
                                          "des opérandes utilisées..."),
                QStringLiteral("Erreur"));
        else if (!e.InterruptionImpression)
            core::MsgBoite(QStringLiteral("!#ImprBlocDirect : ") + QString::number(erreur.numero()) + QStringLiteral(" (")
                    + erreur.description() + QLatin1Char(')'),
                QStringLiteral("Erreur"));
        e.InterruptionImpression = true;
    }
}

namespace {
void imprimeBloc(int bloc, int& x, int& y)
{
    Etat& e = etat();
    EtatPage& p = e.PageCourante;
    ModeleCharge& m = e.Modele;
    if (e.InterruptionImpression || bloc < 0 || bloc >= m.blocs.size()) return;
    e.EditionVide = false;
    // The blocks held while this one prints (what its values call may change them).
    const QList<BlocModele> blocs = std::as_const(m.blocs);
    const BlocModele& b = blocs[bloc];
    const int h = b.hauteur;
    const QString sortie = e.Travail.ModeSortie;
    const int x0 = x + e.Format.MargeGaucheBlocs;
    const int y0 = y + e.Format.MargeHautBlocs;
    if (!p.styleEnregistre) AppliqueTypeLigneBloc(bloc);
    Passage ps;
    ps.suite = p.blocContinue && !p.rejeu;
    ps.y = y;
    ps.hauteur = h;
    preMesure(e, b, p, ps, x0, y0);

    // The outputs replayed later record the block's values; a replay of the page file draws.
    const bool enregistrement = !p.styleEnregistre
        && (sortieEst(sortie, u'E') || sortieEst(sortie, u'A') || sortieEst(sortie, u'V') || p.basDifferes
            || e.EnregistrementPages);
    if (enregistrement) {
        enregistre(e, bloc, b, p, x0, y0, y, ps);
    } else if (sortieEst(sortie, u'A')) {
        // A replayed page before the first page to print: nothing is drawn.
    } else if (sortieEst(sortie, u'X')) {
        exporteBloc(b, p, ps, x0, y0, y, e);
    } else if (sortieEst(sortie, u'R')) {
        // The raw printer: the block's grid lines with the values in place, written when the
        // row of blocks is complete.
        QStringList lignes;
        lignes.reserve(h);
        for (int i = 0; i < h; ++i) {
            const qsizetype k = qsizetype(b.haut) + i;
            lignes << (k >= 0 && k < e.Texte.lignes.size() ? e.Texte.lignes.at(k) : QString());
        }
        for (const qint32 ref : b.controles) {
            if (ref < 0 || ref >= m.controles.size()) continue;
            const ControleModele& c = m.controles[ref];
            if (c.type <= 200 || c.type == ControleSupprime) continue;
            if (ref < e.Texte.controles.size() && e.Texte.controles.at(ref).symbole) continue;
            bool manque = false;
            const QRect r = rectangleModele(c.gauche + x0, c.haut + y0 - b.haut, c.droite + x0, c.bas + y0 - b.haut);
            QString valeur = avecNombrePages(valeurTexte(e, ref, c, p, r, ps, manque), e);
            // Read after the value, which may run the job's code.
            static const ControleTexte aucun;
            PlaceValeurTexte(lignes, b.haut, c,
                ref < e.Texte.controles.size() ? e.Texte.controles.at(ref) : aucun, std::move(valeur));
        }
        AjouteLignesTexte(std::move(lignes));
        if (x + 2 * m.largeurBloc + m.ecartHorizontal > p.largeurPage) VideLignesTexte();
    } else if (p.surface) {
        SurfaceBloc& s = *p.surface;
        const double ex = e.EchelleSortieX;
        const double ey = e.EchelleSortieY;
        const QRect zone(QPoint(entierInferieur(x0 * ex), entierInferieur(y0 * ey)),
            QPoint(entierInferieur((x0 + m.largeurBloc) * ex) - 1, entierInferieur((y0 + h) * ey)));
        if (sortieEst(sortie, u'E')) s.peint(zone.adjusted(0, 1, 0, 0), kBlanc);
        // The controls held for the block (what its values call may load another model); a
        // control is copied only to take monochrome colours.
        const QList<ControleModele> controles = std::as_const(m.controles);
        const bool enMonochrome = monochrome(e);
        std::optional<ControleModele> copie;
        for (qsizetype k = 0; k < b.controles.size(); ++k) {
            const qint32 ref = b.controles[k];
            if (ref < 0 || ref >= controles.size()) continue;
            const ControleModele* pc = &controles[ref];
            if (enMonochrome) {
                copie = *pc;
                CouleursMonochromes(*copie);
                pc = &*copie;
            }
            const ControleModele& c = *pc;
            const int largeur = c.droite - c.gauche;
            const int hauteur = c.bas - c.haut;
            QRect r = rectangleModele(c.gauche + x0, c.haut + y0 - b.haut, c.droite + x0, c.bas + y0 - b.haut);
            const bool configurable = p.styleApplique && c.format == "{SYS_CONFIGURABLE}";
            const long fond = configurable ? p.couleurFondLigne : c.fond;
            const long crayon = configurable ? p.couleurFondLigne : c.couleur;
            s.decoupe(zone);
            if (c.type == ControleRectangle) {
                // The edge letters are ASCII: read as their bytes.
                const QChar bord = k < b.bords.size() ? QChar::fromLatin1(b.bords.at(k)).toUpper() : QChar();
                const QRect d = cadreDessine(r, bord, c.largeurStylo, e);
                const int diametre = (c.options & OptionCoinsArrondis) ? DiametreCoins(largeur, hauteur, ex) : 0;
                s.rectangle(d, crayon, c.largeurStylo, fond, diametre);
            } else if (c.type == ControleLigne) {
                const QRect d = echelle(r, e);
                const bool verticale = c.gauche == c.droite;
                QPoint a = d.topLeft();
                QPoint z = verticale ? QPoint(d.left(), d.top() + d.height()) : QPoint(d.left() + d.width(), d.top());
                if (c.largeurStylo == 2) {
                    if (verticale) a.ry() += 1, z.ry() -= 1;
                    else a.rx() += 1, z.rx() -= 1;
                }
                s.ligne(a, z, crayon, c.largeurStylo);
            } else if (c.type == ControleImage) {
                const QRect d(echelle(r, e).topLeft(),
                    QSize(entierInferieur(largeur * ex), entierInferieur(hauteur * ey)));
                if (enMonochrome) s.imageMonochrome(c.image, d);
                else s.image(c.image, d);
            } else if (c.type > 200 && c.type != ControleSupprime) {
                bool manque = false;
                const QString valeur = valeurTexte(e, ref, c, p, r, ps, manque);
                const QRect d = echelle(r, e);
                if (estImage(valeur, c, e)) {
                    dessineImageValeur(s, valeur,
                        QRect(
                            d.topLeft(), QSize(entierInferieur(largeur * ex), entierInferieur(hauteur * ey))),
                        enMonochrome, e);
                } else if (!c.codeBarre.isEmpty() && !codepage::fromCp1252(c.codeBarre).trimmed().isEmpty()) {
                    SelectionneFonte(s, c, PointsParPouceEcran, false);
                    dessineCodeBarre(s, c, valeur, d);
                } else if (estRiche(valeur, e) || (p.styleApplique && !valeur.isEmpty())) {
                    dessineRiche(s, c, valeur, rectangleModele(c.gauche + x0, c.haut + y0 - b.haut, c.droite + x0, c.bas + y0 - b.haut), e);
                } else if (!valeur.isEmpty()) {
                    // Heights follow the output scale, the device's resolution over the engine's screen.
                    SelectionneFonteControle(e, s, ref, c, PointsParPouceEcran, false);
                    dessineTexte(s, c, valeur, d, e);
                }
            }
        }
        s.decoupe(QRect());
    }
    AvanceBloc(x, y, h, m.largeurBloc, m.ecartHorizontal, m.ecartVertical, p.largeurPage, p.limiteBas);
    if (!p.rejeu && !p.basDifferes) p.dernierBloc = bloc;
    if (b.sansValeurs) BlocSansValeurs(bloc, 0);
    p.blocContinue = ps.continue_;
}

} // namespace
} // namespace print
