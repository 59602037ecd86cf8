#include "app/conversionjob.h"

#include <utility>

#include <wx/log.h>

tvConversionJob::tvConversionJob(Work work)
    : m_thread([this, work = std::move(work)] {
          {
              // Messages from the toolkit's writers on this thread would
              // reach the user out of turn: the result says what happened.
              wxLogNull quiet;
              m_result = work(&m_control);
          }
          m_done = true;
      })
{}

tvConversionJob::~tvConversionJob()
{
    m_control.Cancel();
    m_thread.join();
}
