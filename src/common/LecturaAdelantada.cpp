/*
 * A worker thread pulls lines from a source function and packs them into blocks, which pass
 * through a bounded queue to the caller of siguiente(). The mutex guards the queue and the end,
 * stop and error state; the block being filled and the one being consumed each belong to a single
 * thread and need no lock. Two condition variables pace the sides: one announces a block or the
 * end, the other a free place.
 */
#include "common/LecturaAdelantada.h"

#include "common/LectorLineas.h"

namespace norvane {

LecturaAdelantada::LecturaAdelantada(LectorLineas &lector)
    : m_fuente([&lector](QString &linea, bool &cortada, QString &error) {
          if (lector.siguiente(linea)) {
              cortada = lector.cortada();
              return true;
          }
          error = lector.error();
          return false;
      })
{
    m_hilo = std::thread([this] { leer(); });
}

LecturaAdelantada::LecturaAdelantada(Fuente fuente)
    : m_fuente([f = std::move(fuente)](QString &linea, bool &cortada, QString &error) {
          cortada = false;
          return f(linea, error);
      })
{
    m_hilo = std::thread([this] { leer(); });
}

LecturaAdelantada::~LecturaAdelantada()
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_detener = true;
    }
    // Wakes a worker waiting on a full queue; join() then waits out any block still being read.
    m_hayLugar.notify_all();
    m_hilo.join();
}

void LecturaAdelantada::leer()
{
    for (;;) {
        std::vector<Linea> bloque;
        bloque.reserve(kLineas);
        QString linea, error;
        bool cortada = false;
        bool mas = true;
        // The size is tested first, so a full block never draws a line it could not keep.
        while (int(bloque.size()) < kLineas && (mas = m_fuente(linea, cortada, error)))
            bloque.push_back({std::move(linea), cortada});
        std::unique_lock<std::mutex> l(m_mutex);
        m_hayLugar.wait(l, [this] { return m_detener || int(m_cola.size()) < kBloques; });
        if (m_detener)
            return;
        // The last block and the end flag go in under one lock: 600 lines give blocks of 256, 256
        // and 88, the end arriving with the 88.
        if (!bloque.empty())
            m_cola.push_back(std::move(bloque));
        if (!mas) {
            m_errorLeido = error;
            m_terminado = true;
        }
        l.unlock();
        m_hayBloque.notify_one();
        if (!mas)
            return;
    }
}

bool LecturaAdelantada::siguiente(QString &linea)
{
    if (m_posicion == m_actual.size()) {
        std::unique_lock<std::mutex> l(m_mutex);
        m_hayBloque.wait(l, [this] { return !m_cola.empty() || m_terminado; });
        // Empty after the wait means finished, so the error surfaces only once the queued lines
        // are used up.
        if (m_cola.empty()) {
            m_error = m_errorLeido;
            return false;
        }
        m_actual = std::move(m_cola.front());
        m_cola.pop_front();
        m_posicion = 0;
        l.unlock();
        m_hayLugar.notify_one();
    }
    Linea &l = m_actual[m_posicion++];
    linea = std::move(l.texto);
    m_cortada = l.cortada;
    return true;
}

} // namespace norvane
