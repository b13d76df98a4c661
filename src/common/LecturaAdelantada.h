#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace norvane {

class LectorLineas;

// Reads and decodes the lines of an opened LectorLineas on a thread of its
// own, a few blocks ahead of the caller, so that the file's reading overlaps
// with what the caller does with each line. siguiente() and error() answer
// as the reader's own would: every line before a read error, then false
// with error() set. The queue holds at most kBloques blocks of kLineas
// lines, so memory stays flat however long the file. The reader belongs to
// the thread until this is destroyed; destroying it early (a cancel, a file
// that ends the run) stops the thread after the block it is reading.
class LecturaAdelantada
{
public:
    static constexpr int kLineas = 256;
    static constexpr int kBloques = 8;

    // The next line into linea, or false at the end (error set on a read
    // error).
    using Fuente = std::function<bool(QString &linea, QString &error)>;

    explicit LecturaAdelantada(LectorLineas &lector);
    explicit LecturaAdelantada(Fuente fuente);
    ~LecturaAdelantada();
    LecturaAdelantada(const LecturaAdelantada &) = delete;
    LecturaAdelantada &operator=(const LecturaAdelantada &) = delete;

    bool siguiente(QString &linea);
    const QString &error() const { return m_error; }
    // The line last given was too long and holds only its beginning
    // (LectorLineas::cortada).
    bool cortada() const { return m_cortada; }

private:
    using FuenteCortes = std::function<bool(QString &linea, bool &cortada, QString &error)>;
    struct Linea
    {
        QString texto;
        bool cortada = false;
    };
    void leer();

    FuenteCortes m_fuente;
    std::mutex m_mutex;
    std::condition_variable m_hayBloque;
    std::condition_variable m_hayLugar;
    std::deque<std::vector<Linea>> m_cola; // guarded by m_mutex
    bool m_terminado = false;                // guarded: the thread read its last line
    bool m_detener = false;                  // guarded: the caller wants no more
    QString m_errorLeido;                    // guarded: set before m_terminado
    // The consumer's side.
    std::vector<Linea> m_actual;
    size_t m_posicion = 0;
    QString m_error;
    bool m_cortada = false;
    std::thread m_hilo;
};

} // namespace norvane
