// One calculation of the window's position on a worker thread, so that the
// window keeps answering while it runs. The work is handed the document as the
// dialog stored it and nothing of the dialog's own data; what it asks of the
// user (message boxes) and the calculation's own messages are kept (a box
// answered with its default button) and shown by the window once the run has
// ended; files and modal dialogs are not offered to it.
#pragma once

#include "ui.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QThread;

class CalculationRun : public QObject, private ui::Responder {
    Q_OBJECT
public:
    // Starts work on a worker thread at once; `finished` follows on the thread of
    // parent (the window's) when it has returned.
    CalculationRun(std::function<bool()> work, QObject* parent);
    // Waits for the work (a window closed while it runs goes only after it).
    ~CalculationRun() override;
    CalculationRun(const CalculationRun&) = delete;
    CalculationRun& operator=(const CalculationRun&) = delete;

    bool running() const { return !m_done; }
    // What work answered (false before it ended).
    bool succeeded() const { return m_done && m_result; }
    // True when the work ran on a thread other than the window's.
    bool ran_off_window_thread() const { return m_offWindowThread; }
    // Seconds since the start.
    double seconds() const { return static_cast<double>(m_clock.elapsed()) / 1000.0; }
    // The message boxes and messages of the work, in their order (complete once it ended).
    std::vector<std::string> kept_messages();
    // Waits for the end while the window's events are processed; the answer of work.
    bool wait();

signals:
    void finished();

private:
    int message_box(const std::string& text, const std::string& caption, unsigned style) override;
    bool file_dialog(ui::FileDialogRequest& request) override;
    int DoModal(ui::CDialog& dialog) override;
    void notice(const std::string& text) override;
    void keep(const std::string& text);
    void on_thread_finished();

    QThread* m_thread = nullptr;
    QThread* m_windowThread = nullptr;
    ui::Responder* m_previous = nullptr;
    QElapsedTimer m_clock;
    bool m_result = false;
    bool m_done = false;
    bool m_offWindowThread = false;
    std::mutex m_mutex;
    std::vector<std::string> m_messages;
};
