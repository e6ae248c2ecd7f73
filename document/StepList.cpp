#include "document/StepList.h"

#include <algorithm>

const CStepSeries& CStepList::Series(int type) const {
    if (!m_series || m_series->type != type) {
        auto series = std::make_shared<CStepSeries>();
        series->type = type;
        series->points.reserve(size());
        for (const CStepData& step : *this)
            series->points.push_back({step.GetNominal(), step.GetData(type)});
        m_series = std::move(series);
    }
    return *m_series;
}

void CStepList::push_front(const CStepData& step) {
    m_series.reset();
    if (m_head == 0) {
        // As much room again before the steps as they take, so a run built at its head copies
        // each step a few times in all.
        const size_t room = std::max<size_t>(size(), 16);
        decltype(m_store) grown(m_store.get_allocator());
        grown.reserve(room + m_store.size() + room / 2);
        grown.resize(room);
        grown.insert(grown.end(), m_store.begin(), m_store.end());
        m_store.swap(grown);
        m_head = room;
    }
    m_store[--m_head] = step;
}

void CStepList::insert(size_t i, const CStepData& step) {
    m_series.reset();
    if (i == 0) {
        push_front(step);
        return;
    }
    m_store.insert(m_store.begin() + std::ptrdiff_t(m_head + i), step);
}
