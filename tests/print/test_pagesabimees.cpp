// Damaged page files of restored archives: the chain of page headers only moves forward past each
// header, and a page's box is read within bounds whatever its references hold.

#include "print/fichierpages.h"
#include "print/modele.h"
#include "tests/support/lecturebornee.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace print::test {
namespace {

    // A page header: previous and next positions as 8 digits, then the box's four references.
    QByteArray entete(qint64 precedente, qint64 suivante, const QByteArray& boite = QByteArray(16, '0'))
    {
        return QByteArray::number(precedente).rightJustified(8, '0') + QByteArray::number(suivante).rightJustified(8, '0')
            + boite;
    }

    struct Lecture
    {
        int comptees = 0;
        int lues = 0;
    };

    Lecture lis(QByteArray contenu)
    {
        QBuffer b(&contenu);
        b.open(QIODevice::ReadOnly);
        Lecture l;
        l.comptees = FichierPages::comptePages(b);
        qint64 position = 1;
        while (position > 0) {
            qint64 suivante = 0;
            QRect boite;
            QList<BlocPage> blocs;
            if (!FichierPages::lisPage(b, position, suivante, boite, blocs)) break;
            ++l.lues;
            position = suivante;
        }
        return l;
    }

    TEST(PagesAbimees, UnEnteteDansLaPagePrecedenteFinitLaChaine)
    {
        struct Cas {
            qint64 suivante;
            int pages;
        };
        // The second header, when the chain reaches it, is at 33 or 34; 2 to 32 lie within the first.
        for (const Cas& c : { Cas { 2, 1 }, Cas { 4, 1 }, Cas { 32, 1 }, Cas { 33, 2 } }) {
            SCOPED_TRACE(c.suivante);
            const Lecture l = lis(entete(0, c.suivante) + entete(1, 0) + QByteArray(3, 'x'));
            EXPECT_EQ(l.comptees, c.pages);
            EXPECT_EQ(l.lues, c.pages) << "the count agrees with the pages read";
        }
    }

    TEST(PagesAbimees, UnePageQuiSeDitLongueNeReserveQueCeQueLeFichierTient)
    {
        // 54 bytes whose header puts the next page some 100 MB further.
        vztest::LectureEspionnee f(entete(0, 99999999) + QByteArray(22, '\0'));
        qint64 suivante = 0;
        QRect boite;
        QList<BlocPage> blocs;
        FichierPages::lisPage(f, 1, suivante, boite, blocs);
        EXPECT_LE(f.plusGrandeDemande(), f.size());
    }

    TEST(PagesAbimees, UneBoiteAuxReferencesExtremesResteDansSesBornes)
    {
        for (const quint32 reference : { 0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu }) {
            SCOPED_TRACE(reference);
            QByteArray contenu = entete(0, 0, QByteArray(16, '0'));
            for (int k = 0; k < 4; ++k)
                contenu.replace(16 + 4 * k, 4, EncodeReference(reference));
            QBuffer b(&contenu);
            b.open(QIODevice::ReadOnly);
            qint64 suivante = 0;
            QRect boite;
            QList<BlocPage> blocs;
            ASSERT_TRUE(FichierPages::lisPage(b, 1, suivante, boite, blocs));
            EXPECT_GE(boite.left(), 0);
            EXPECT_GE(boite.top(), 0);
            EXPECT_LE(qint64(boite.right()), qint64(1) << 24);
            EXPECT_LE(qint64(boite.bottom()), qint64(1) << 24);
        }
    }

} // namespace
} // namespace print::test
