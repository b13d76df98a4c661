#include "common/LecturaAdelantada.h"
#include "common/LectorLineas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>

using namespace norvane;

namespace {

constexpr int kBloque = LecturaAdelantada::kLineas;

// A source of `lineas` numbered lines that then fails with `error` (ends
// cleanly when it is empty); counts the lines it handed out.
LecturaAdelantada::Fuente fuente(int lineas, const QString &error, std::atomic<int> *leidas = nullptr)
{
    return [=, n = 0](QString &linea, QString &e) mutable {
        if (n == lineas) {
            e = error;
            return false;
        }
        linea = QString::number(++n);
        if (leidas)
            ++*leidas;
        return true;
    };
}

} // namespace

// The caller gets every line in order, then the end or the read error,
// whatever the file's size against the blocks; asking again stays at the end.
TEST(LecturaAdelantada, LineasEnOrdenYElErrorTrasEllas)
{
    for (const int n : {0, 1, kBloque - 1, kBloque, kBloque + 1, 20 * kBloque + 7}) {
        for (const QString &error : {QString(), QStringLiteral("Error de entrada/salida")}) {
            SCOPED_TRACE(n);
            SCOPED_TRACE(error.toStdString());
            LecturaAdelantada a(fuente(n, error));
            QString linea;
            int k = 0;
            while (a.siguiente(linea)) {
                ASSERT_EQ(linea, QString::number(++k));
                // The error waits for the lines read before it.
                ASSERT_TRUE(a.error().isEmpty());
            }
            EXPECT_EQ(k, n);
            EXPECT_EQ(a.error(), error);
            EXPECT_FALSE(a.siguiente(linea));
            EXPECT_EQ(a.error(), error);
        }
    }
}

// A caller that stops early (a cancel) stops the thread; it never read more
// than the queue holds past what was taken, however long the file.
TEST(LecturaAdelantada, LaColaAcotaLoLeidoYSeDetieneConElLector)
{
    std::atomic<int> leidas = 0;
    {
        LecturaAdelantada a(fuente(std::numeric_limits<int>::max(), {}, &leidas));
        QString linea;
        for (int k = 1; k <= 3; ++k) {
            ASSERT_TRUE(a.siguiente(linea));
            EXPECT_EQ(linea, QString::number(k));
        }
    }
    EXPECT_GE(leidas.load(), kBloque);
    EXPECT_LE(leidas.load(), (LecturaAdelantada::kBloques + 2) * kBloque);
}

// Over a file, the same lines as the reader alone.
TEST(LecturaAdelantada, MismasLineasQueElLector)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("AC.txt"));
    QByteArray bytes = "\xEF\xBB\xBF";
    for (int i = 0; i < 3 * kBloque; ++i)
        bytes += QByteArray::number(i) + ",PE\xC3\x91" + "A," + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    bytes += "ultima\x1A";
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QStringList solo, adelantadas;
    QString linea;
    LectorLineas l1;
    ASSERT_TRUE(l1.abrir(ruta));
    while (l1.siguiente(linea))
        solo << linea;
    LectorLineas l2;
    ASSERT_TRUE(l2.abrir(ruta));
    {
        LecturaAdelantada a(l2);
        while (a.siguiente(linea))
            adelantadas << linea;
        EXPECT_TRUE(a.error().isEmpty());
    }
    EXPECT_EQ(solo.size(), 3 * kBloque + 1);
    EXPECT_EQ(solo.at(1), QStringLiteral("1,PEÑA,"));
    EXPECT_EQ(adelantadas, solo);
}
