#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace runtime {

// Anything that moves with time.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

// Advances a set of animatables each frame. Objects added during an advance
// start with the next one; objects removed during an advance are not advanced
// again, not even later in the same pass. A juggler is itself animatable, so
// jugglers nest.
class Juggler : public IAnimatable {
public:
    void add(std::shared_ptr<IAnimatable> object);
    // Removes the object; false when it was not here.
    bool remove(const IAnimatable* object);
    bool contains(const IAnimatable* object) const;
    // Removes every object.
    void purge();
    std::size_t size() const;

    void advanceTime(double seconds) override;
    // Seconds advanced since the juggler was made.
    double elapsedTime() const noexcept { return elapsed_; }

private:
    std::vector<std::shared_ptr<IAnimatable>> objects_;
    double elapsed_ = 0;
};

}  // namespace runtime
