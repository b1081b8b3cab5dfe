// The framework's maps from platform handles to its wrapper objects, one
// set per thread.
//
// Permanent objects are the program's own (a CWnd it created or attached);
// the map only points at them. Temporary objects are made by FromHandle
// for a handle that has no permanent object, live until the thread's next
// idle clean-up, and are then detached from their handle (so the handle
// is not destroyed with them) and freed. Clean-up waits while the maps are
// locked: every message being dispatched holds a lock, so a temporary
// object stays valid for the whole handler that got it, including any
// modal loop the handler runs.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

template <class THandle, class TObject>
class CHandleMap {
public:
    // Makes the temporary object for a handle (already attached to it), and
    // detaches one before it is freed.
    using CFactory = std::function<TObject*(THandle)>;
    using CDetacher = std::function<void(TObject*)>;

    CHandleMap(CFactory factory, CDetacher detacher)
        : m_factory(std::move(factory)), m_detacher(std::move(detacher))
    {
    }
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;
    ~CHandleMap() { DeleteTemporaries(); }

    TObject* LookupPermanent(THandle h) const
    {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    TObject* LookupTemporary(THandle h) const
    {
        auto it = m_temporary.find(h);
        return it == m_temporary.end() ? nullptr : it->second.get();
    }
    // The permanent object, else the temporary one, made when needed.
    TObject* FromHandle(THandle h)
    {
        if (!h)
            return nullptr;
        if (TObject* pObject = LookupPermanent(h))
            return pObject;
        if (TObject* pObject = LookupTemporary(h))
            return pObject;
        TObject* pObject = m_factory(h);
        m_temporary[h].reset(pObject);
        return pObject;
    }
    void SetPermanent(THandle h, TObject* pObject) { m_permanent[h] = pObject; }
    // Makes pObject the handle's permanent object (a temporary object of
    // the handle lets go of it); false when the handle is NULL or already
    // has a permanent object.
    bool Attach(THandle h, TObject* pObject)
    {
        if (!h || LookupPermanent(h))
            return false;
        if (TObject* pTemporary = LookupTemporary(h))
            ForgetTemporary(h, pTemporary);
        SetPermanent(h, pObject);
        return true;
    }
    // Forgets the object of a handle (permanent only: a temporary object
    // detaches itself only when it is freed).
    void RemovePermanent(THandle h, TObject* pObject)
    {
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == pObject)
            m_permanent.erase(it);
    }
    // A temporary object whose handle is going away: it is detached and
    // freed now (its handle no longer names it).
    bool ForgetTemporary(THandle h, TObject* pObject)
    {
        auto it = m_temporary.find(h);
        if (it == m_temporary.end() || it->second.get() != pObject)
            return false;
        std::unique_ptr<TObject> owned = std::move(it->second);
        m_temporary.erase(it);
        m_detacher(owned.get());
        return true;
    }
    void DeleteTemporaries()
    {
        // Freeing one may make another (a destructor asking FromHandle), so
        // take the whole map first.
        while (!m_temporary.empty()) {
            auto temporary = std::move(m_temporary);
            m_temporary.clear();
            for (auto& [h, pObject] : temporary)
                m_detacher(pObject.get());
        }
    }
    size_t TemporaryCount() const { return m_temporary.size(); }

private:
    CFactory m_factory;
    CDetacher m_detacher;
    std::unordered_map<THandle, TObject*> m_permanent;
    std::unordered_map<THandle, std::unique_ptr<TObject>> m_temporary;
};
