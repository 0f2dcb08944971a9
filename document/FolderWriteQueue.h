#pragma once
#include <QtCore/QtGlobal>
#include <functional>

// Drawing-folder writes that run off the user-interface thread, one at a
// time and in the order they were posted, so a later write (or a deletion)
// of a folder never overtakes an earlier one. Each post gets a ticket;
// readers wait for the ticket of the write they depend on before they read.
namespace FolderWriteQueue {
using Ticket = quint64;

Ticket post(std::function<void()> job);
// Blocks until the job with this ticket and every job before it has run.
void waitFor(Ticket ticket);
// Blocks until every job posted so far has run.
void waitForAll();
bool isDone(Ticket ticket);
} // namespace FolderWriteQueue
