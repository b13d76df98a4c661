/*
 * Draws consecutive numbers from named counters kept in the database and checks where each one
 * starts, that each draw adds one, and that no number comes out twice. The first test draws in
 * sequence on one connection. The second draws from several threads, each with its own connection,
 * and judges the collected numbers after all have finished.
 */
#include "db/Numeracion.h"
#include "db/DbError.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <mutex>
#include <thread>

using namespace norvane;
using namespace norvane::prueba;

class Numeracion : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
};

TEST_P(Numeracion, ContadoresSeparadosEmpiezanEnSuInicial)
{
    EXPECT_EQ(siguienteNumero(db(), kContadorSesionCargue, kPrimeraSesionCargue), 1000000);
    EXPECT_EQ(siguienteNumero(db(), kContadorSesionCargue, kPrimeraSesionCargue), 1000001);
    // Without a given start a counter begins at 1, whatever the other counter has reached.
    EXPECT_EQ(siguienteNumero(db(), QStringLiteral("Otro")), 1);
    // This spelling continues the same counter, and the start value no longer counts once the
    // counter exists.
    EXPECT_EQ(siguienteNumero(db(), QStringLiteral("sesioncargue"), kPrimeraSesionCargue), 1000002);
}

// Sessions drawing at the same time never get the same number.
TEST_P(Numeracion, SesionesSimultaneasNoRepiten)
{
    constexpr int kHilos = 4;
    constexpr int kPorHilo = 15;
    std::mutex m;
    QList<qint64> numeros;
    QStringList errores;
    std::vector<std::thread> hilos;
    const ParametrosConexion p = base().parametros();
    for (int h = 0; h < kHilos; ++h) {
        hilos.emplace_back([&]() {
            auto ap = Database::abrir(p);
            if (!ap.db) {
                std::lock_guard<std::mutex> l(m);
                errores << ap.detalle;
                return;
            }
            for (int i = 0; i < kPorHilo; ++i) {
                try {
                    const qint64 n = siguienteNumero(*ap.db, kContadorSesionCargue, kPrimeraSesionCargue);
                    // Locked only after the draw: the mutex guards the list, and holding it
                    // earlier would put the draws in a queue and hide any clash.
                    std::lock_guard<std::mutex> l(m);
                    numeros << n;
                } catch (const DbError &e) {
                    std::lock_guard<std::mutex> l(m);
                    errores << e.detalle();
                }
            }
        });
    }
    for (auto &h : hilos)
        h.join();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'\n').toStdString();
    const QSet<qint64> distintos(numeros.begin(), numeros.end());
    EXPECT_EQ(distintos.size(), kHilos * kPorHilo);
    // 60 distinct numbers between 1000000 and 1000059 leave no room for a gap either.
    EXPECT_EQ(*std::min_element(numeros.begin(), numeros.end()), kPrimeraSesionCargue);
    EXPECT_EQ(*std::max_element(numeros.begin(), numeros.end()),
              kPrimeraSesionCargue + kHilos * kPorHilo - 1);
}

NORVANE_EN_AMBOS_MOTORES(Numeracion);
